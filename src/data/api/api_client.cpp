#include "data/api/api_client.h"

#include "platform/exception.h"
#include "platform/settings.h"
#include "platform/text_decoding.h"


namespace api_client {
namespace {

const Settings &settings() {
    const auto &current = Settings::current();
    if (const auto *problem = std::get_if<std::string>(&current)) throw Exception(*problem);
    return std::get<Settings>(current);
}

// Bodies nested deeper than any table could be are refused before they cost memory.
constexpr int maxNestingDepth = 64;

// The parser's reason and position, without its echo of the text it read last: that
// may be a question of an exam, shown to a student, or megabytes of a broken body.
std::string parseFailure(const Json::parse_error &e) {
    std::string text = e.what();
    if (const auto idEnd = text.find("] "); text.starts_with("[json.exception.") && idEnd != std::string::npos) {
        text.erase(0, idEnd + 2);
    }
    if (const auto echo = text.find("; last read: '"); echo != std::string::npos) {
        const auto expected = text.rfind("'; expected ");
        text = text.substr(0, echo) + (expected != std::string::npos && expected > echo ? text.substr(expected + 1) : "");
    }
    return text;
}

}  // namespace

QString urlOf(const Endpoint &endpoint) {
    return QString::fromStdString(settings().baseUrl + endpoint.suffix);
}

HttpClient::Headers keyHeader() { return {{"x-api-key", QByteArray::fromStdString(settings().apiKey)}}; }

HttpClient newClient() {
    return HttpClient(settings().requestTimeoutMs, static_cast<qint64>(settings().maxResponseMb) * 1024 * 1024);
}

void forEachObject(QByteArray body, const QByteArray &contentType, const std::function<void(Json &)> &take) {
    const QByteArray text = decodeBody(std::move(body), contentType);
    bool rootIsArray = false;
    std::string firstNonRecord;  // the kind of the first element that is not a record
    std::exception_ptr firstFailure;
    Json parsed;
    try {
        parsed = Json::parse(text.cbegin(), text.cend(), [&](int depth, Json::parse_event_t event, Json &value) {
            if (depth > maxNestingDepth) throw FormatError("the body is nested too deeply");
            if (depth == 0 && event == Json::parse_event_t::array_start) rootIsArray = true;
            if (!rootIsArray || depth != 1) return true;
            // An element of the list is complete: handed over, then dropped from the tree.
            switch (event) {
            case Json::parse_event_t::object_end:
                if (firstNonRecord.empty() && !firstFailure) {
                    try {
                        take(value);
                    } catch (...) {
                        firstFailure = std::current_exception();
                    }
                }
                return false;
            case Json::parse_event_t::array_end:
            case Json::parse_event_t::value:
                if (firstNonRecord.empty()) firstNonRecord = value.type_name();
                return false;
            default:
                return true;
            }
        });
    } catch (const Json::parse_error &e) {
        throw FormatError(parseFailure(e));
    } catch (const Json::out_of_range &) {
        // A number beyond a double's range (1e400): named without its digits, which may be many.
        throw FormatError("number overflow while parsing a value");
    }
    if (!parsed.is_array()) throw TypeError(std::string("expected a list of records, got ") + parsed.type_name());
    if (!firstNonRecord.empty()) throw TypeError("expected a record, got " + firstNonRecord);
    if (firstFailure) std::rethrow_exception(firstFailure);
}

QCoro::Task<HttpResponse> fetchBody(Endpoint endpoint) {
    const QString url = urlOf(endpoint);
    auto headers = keyHeader();
    HttpResponse response = co_await newClient().get(url, std::move(headers));
    if (response.status != 200) throw Exception(endpoint.failureMessage);
    co_return response;
}

}  // namespace api_client

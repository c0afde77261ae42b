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

}  // namespace

QString urlOf(const Endpoint &endpoint) {
    return QString::fromStdString(settings().baseUrl + endpoint.suffix);
}

HttpClient::Headers keyHeader() { return {{"x-api-key", QByteArray::fromStdString(settings().apiKey)}}; }

HttpClient newClient() {
    return HttpClient(settings().requestTimeoutMs, static_cast<qint64>(settings().maxResponseMb) * 1024 * 1024);
}

std::vector<Json> parseObjects(const QByteArray &body, const QByteArray &contentType) {
    const std::string text = decodeBody(body, contentType);
    Json parsed;
    try {
        parsed = Json::parse(text, [](int depth, Json::parse_event_t, Json &) {
            if (depth > maxNestingDepth) throw FormatError("the body is nested too deeply");
            return true;
        });
    } catch (const Json::parse_error &e) {
        throw FormatError(e.what());
    }
    if (!parsed.is_array()) throw TypeError(std::string("expected a list of records, got ") + parsed.type_name());
    std::vector<Json> objects;
    objects.reserve(parsed.size());
    for (Json &element : parsed) {
        if (!element.is_object()) throw TypeError(std::string("expected a record, got ") + element.type_name());
        objects.push_back(std::move(element));
    }
    return objects;
}

QCoro::Task<HttpResponse> fetchBody(Endpoint endpoint) {
    const QString url = urlOf(endpoint);
    auto headers = keyHeader();
    HttpResponse response = co_await newClient().get(url, std::move(headers));
    if (response.status != 200) throw Exception(endpoint.failureMessage);
    co_return response;
}

}  // namespace api_client

/*
 * Builds each request from the current settings and turns table bodies into objects. Every helper
 * reads Settings::current afresh, so settings made current later apply to the next request, and
 * settings that failed to load raise their problem text as an Exception.
 */
#include "data/api/api_client.h"

#include "data/api/table_body_parser.h"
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

}  // namespace

QString urlOf(const Endpoint &endpoint) {
    return QString::fromStdString(settings().baseUrl + endpoint.suffix);
}

HttpClient::Headers keyHeader() { return {{"x-api-key", QByteArray::fromStdString(settings().apiKey)}}; }

HttpClient newClient() {
    // maxResponseMb is widened to 64 bits before multiplying, so 4096 MB gives 4294967296 bytes
    // without int overflow.
    return HttpClient(settings().requestTimeoutMs, static_cast<qint64>(settings().maxResponseMb) * 1024 * 1024);
}

void forEachObject(QByteArray body, const QByteArray &contentType, const std::function<void(Json &)> &take,
                   const std::function<void(std::size_t)> &start) {
    const QByteArray text = decodeBody(std::move(body), contentType);
    try {
        // When the quick parser returns false, as after a refused record, start(0) tells the
        // receiver to discard what it got and the full parser reads the body again.
        if (table_body_parser::forEachObjectQuickly(text, start, take)) return;
    } catch (const std::exception &) {
        // A record `take` refused: the full parser reads the body again and reports the
        // failures in their order (a body that does not parse before a bad record).
    }
    if (start) start(0);
    table_body_parser::forEachObjectFully(text, take);
}

QCoro::Task<HttpResponse> fetchBody(Endpoint endpoint) {
    const QString url = urlOf(endpoint);
    auto headers = keyHeader();
    HttpResponse response = co_await newClient().get(url, std::move(headers));
    if (response.status != 200) throw Exception(endpoint.failureMessage);
    co_return response;
}

}  // namespace api_client

/*
 * Turns each request into raw HTTP/1.1 text, hands it to one HttpExchange, then maps the
 * exchange's outcome to a response or an exception.
 */
#include "platform/http_client.h"

#include "platform/http_exchange.h"
#include "platform/http_overrides.h"

#include <QCoroSignal>

QCoro::Task<HttpResponse> HttpClient::get(QString url, Headers headers) {
    return send("GET", std::move(url), std::move(headers), {});
}

QCoro::Task<HttpResponse> HttpClient::head(QString url) { return send("HEAD", std::move(url), {}, {}); }

QCoro::Task<HttpResponse> HttpClient::post(QString url, Headers headers, QByteArray body) {
    return send("POST", std::move(url), std::move(headers), std::move(body));
}

QCoro::Task<HttpResponse> HttpClient::send(QByteArray method, QString url, Headers headers, QByteArray body) {
    const HttpExchange::Target target = HttpExchange::parse(url);

    QByteArray request = method + ' ' + target.path + " HTTP/1.1\r\nHost: " + target.host.toUtf8();
    // Host carries the port only when it is not 443, so port 8443 sends "Host: name:8443".
    if (target.port != 443) request += ':' + QByteArray::number(target.port);
    request += "\r\nConnection: close\r\nAccept: */*\r\n";
    for (const auto &[name, value] : headers) request += name + ": " + value + "\r\n";
    // Only POST carries Content-Length; get and head pass an empty body.
    if (method == "POST") request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    request += "\r\n" + body;

    // The proxy route is asked for only once MyHttpOverrides is ready.
    co_await MyHttpOverrides::ready();
    // A HEAD request tells the exchange to expect no body.
    HttpExchange exchange(std::move(request), target, MyHttpOverrides::proxyFor(target.host), method != "HEAD",
                          timeoutMs_, maxBodyBytes_);
    exchange.start();
    co_await qCoro(&exchange, &HttpExchange::finished);
    // Proxy failures are checked first because ProxyError is itself an HttpError and would
    // otherwise be thrown as the broader type.
    if (exchange.failedAtProxy()) throw ProxyError(exchange.failure());
    if (!exchange.failure().empty()) throw HttpError(exchange.failure());
    co_return HttpResponse{exchange.status(), exchange.contentType(), exchange.body()};
}

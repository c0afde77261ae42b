#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <stdexcept>
#include <utility>
#include <vector>

struct HttpResponse {
    int status = 0;
    QByteArray contentType;  // the Content-Type header, as sent
    QByteArray body;
};

// A request that got no HTTP answer: no network, name resolution, refused
// connection, TLS failure, or no answer within the time limit.
class HttpError : public std::runtime_error {
public:
    explicit HttpError(const std::string &detail) : std::runtime_error("HttpException: " + detail) {}
};

// A request the computer's proxy did not carry to the server; `reason` names the proxy.
class ProxyError : public HttpError {
public:
    explicit ProxyError(const std::string &reason) : HttpError(reason), reason_(reason) {}
    const std::string &reason() const { return reason_; }

private:
    std::string reason_;
};

// One client per request, closed once the answer has been read. Certificates are
// verified against the process-wide TLS configuration; redirects are not followed,
// so only the server's own answer counts. The request target goes out exactly as
// written in the address, doubled slashes included.
class HttpClient {
public:
    using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

    static constexpr qint64 defaultMaxBodyBytes = 256LL * 1024 * 1024;

    explicit HttpClient(int timeoutMs, qint64 maxBodyBytes = defaultMaxBodyBytes)
        : timeoutMs_(timeoutMs), maxBodyBytes_(maxBodyBytes) {}

    QCoro::Task<HttpResponse> get(QString url, Headers headers);
    QCoro::Task<HttpResponse> head(QString url);
    QCoro::Task<HttpResponse> post(QString url, Headers headers, QByteArray body);

private:
    QCoro::Task<HttpResponse> send(QByteArray method, QString url, Headers headers, QByteArray body);

    int timeoutMs_;
    qint64 maxBodyBytes_;
};

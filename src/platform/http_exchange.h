#pragma once

#include "platform/proxy_route.h"

#include <QByteArray>
#include <QObject>
#include <QSslSocket>
#include <QTimer>

#include <optional>
#include <string>

// One HTTP/1.1 exchange over TLS, written by hand so that the request target goes out
// exactly as given (Qt's own client would fold a doubled slash into one). Through a
// proxy, the TLS session runs inside the proxy's tunnel and the certificate is verified
// for the server, as on a direct connection.
// Emits `finished` once: with a complete response, or with `failure()` set.
class HttpExchange : public QObject {
    Q_OBJECT
public:
    struct Target {
        QString host;
        quint16 port = 443;
        QByteArray path;  // as written in the address, "/" when there is none
    };
    // Splits an https address without touching its path; throws HttpError for anything else.
    static Target parse(const QString &url);

    HttpExchange(QByteArray request, Target target, std::optional<ProxyAddress> proxy, bool expectBody, int timeoutMs,
                 qint64 maxBodyBytes);
    void start();

    int status() const { return status_; }
    const QByteArray &contentType() const { return contentType_; }
    const QByteArray &body() const { return body_; }
    const std::string &failure() const { return failure_; }
    // Whether the failure is the proxy's: it refused, asked for a password, or
    // could not be reached.
    bool failedAtProxy() const { return failedAtProxy_; }

Q_SIGNALS:
    void finished();

private:
    void onReadyRead();
    void onDisconnected();
    void fail(std::string reason);
    void failAtProxy(QAbstractSocket::SocketError error);
    void succeed();
    bool parseHead();
    bool parseChunks();
    void readIntoBody(qint64 limit);

    QSslSocket socket_;
    QTimer deadline_;
    QByteArray request_;
    Target target_;
    std::optional<ProxyAddress> proxy_;
    bool expectBody_;
    qint64 maxBodyBytes_;

    QByteArray buffer_;
    bool headParsed_ = false;
    enum class BodyMode { none, length, chunked, untilClose } mode_ = BodyMode::none;
    qint64 contentLength_ = 0;
    int status_ = 0;
    QByteArray contentType_;
    QByteArray body_;
    std::string failure_;
    bool failedAtProxy_ = false;
    bool tunnelOpen_ = false;
    bool done_ = false;
};

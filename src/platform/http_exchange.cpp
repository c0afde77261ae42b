#include "platform/http_exchange.h"

#include "platform/http_client.h"
#include "platform/memory_pages.h"

#include <QNetworkProxy>
#include <QSslError>

#include <algorithm>

namespace {

// Room after a body of known length for a parser that reads a few bytes past the end
// (the table parser's quick path), so that it can read the body where it lies.
constexpr qint64 bodySlack = 64;

// More than any answer's headers, or a chunk's size line, need: a server that sends
// more without ending them is refused rather than buffered without bound.
constexpr qsizetype maxFramingBytes = 64 * 1024;

// What the socket takes in and decrypts before the body reads it: a large body arrives in
// pieces this size, each handled in well under a frame of the window's thread.
constexpr qint64 socketReadBufferBytes = 256 * 1024;

}  // namespace

HttpExchange::Target HttpExchange::parse(const QString &url) {
    const QByteArray text = url.toUtf8();
    if (!text.startsWith("https://")) throw HttpError("only https:// addresses are used: " + text.toStdString());
    const qsizetype authorityStart = 8;
    qsizetype pathStart = text.indexOf('/', authorityStart);
    if (pathStart < 0) pathStart = text.size();
    const QByteArray authority = text.mid(authorityStart, pathStart - authorityStart);
    Target target;
    target.path = pathStart < text.size() ? text.mid(pathStart) : QByteArray("/");
    const qsizetype colon = authority.lastIndexOf(':');
    if (colon >= 0 && !authority.endsWith(']')) {
        bool ok = false;
        const uint port = authority.mid(colon + 1).toUInt(&ok);
        if (!ok || port == 0 || port > 65535) throw HttpError("a bad port in " + text.toStdString());
        target.port = static_cast<quint16>(port);
        target.host = QString::fromUtf8(authority.left(colon));
    } else {
        target.host = QString::fromUtf8(authority);
    }
    if (target.host.isEmpty()) throw HttpError("no host in " + text.toStdString());
    if (target.path.contains(' ') || target.path.contains('\r') || target.path.contains('\n')) {
        throw HttpError("a bad path in " + text.toStdString());
    }
    return target;
}

HttpExchange::HttpExchange(QByteArray request, Target target, std::optional<ProxyAddress> proxy, bool expectBody,
                           int timeoutMs, qint64 maxBodyBytes)
    : request_(std::move(request)),
      target_(std::move(target)),
      proxy_(std::move(proxy)),
      expectBody_(expectBody),
      maxBodyBytes_(maxBodyBytes) {
    socket_.setReadBufferSize(socketReadBufferBytes);
    // Never the application-wide default: the route is decided per request.
    socket_.setProxy(
        proxy_ ? QNetworkProxy(QNetworkProxy::HttpProxy, proxy_->host, proxy_->port, proxy_->user, proxy_->password)
               : QNetworkProxy(QNetworkProxy::NoProxy));
    deadline_.setSingleShot(true);
    deadline_.setInterval(timeoutMs);
    connect(&deadline_, &QTimer::timeout, this, [this, timeoutMs] {
        fail("no answer from " + target_.host.toStdString() + " within " + std::to_string(timeoutMs) + " ms" +
             (proxy_ ? " through the proxy " + proxy_->name() : ""));
    });
    // Through a proxy, `connected` means the tunnel is open (the proxy accepted CONNECT).
    connect(&socket_, &QSslSocket::connected, this, [this] { tunnelOpen_ = true; });
    connect(&socket_, &QSslSocket::encrypted, this, [this] { socket_.write(request_); });
    connect(&socket_, &QSslSocket::readyRead, this, &HttpExchange::onReadyRead);
    connect(&socket_, &QSslSocket::disconnected, this, &HttpExchange::onDisconnected);
    connect(&socket_, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
        QStringList texts;
        for (const QSslError &error : errors) texts << error.errorString();
        fail("SSL handshake failed: " + texts.join("; ").toStdString());
    });
    connect(&socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError) return;  // handled as the end of the body
        if (proxy_ && !tunnelOpen_) failAtProxy(error);
        fail(socket_.errorString().toStdString());
    });
}

// Names the proxy, in words a school's IT recognises. Until the tunnel is open every
// error is the proxy's: its own answer to CONNECT arrives as a plain socket error
// (403 as access denied, 404 as host not found, 503 as connection refused).
void HttpExchange::failAtProxy(QAbstractSocket::SocketError error) {
    const std::string server = target_.host.toStdString() + ':' + std::to_string(target_.port);
    std::string what;
    switch (error) {
    case QAbstractSocket::ProxyConnectionRefusedError:
        what = "refuses connections";
        break;
    case QAbstractSocket::ProxyNotFoundError:
        what = "cannot be found";
        break;
    case QAbstractSocket::ProxyConnectionTimeoutError:
        what = "did not answer";
        break;
    case QAbstractSocket::ProxyConnectionClosedError:
        what = "closed the connection";
        break;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        what = proxy_->user.isEmpty() ? "asks for a user name and password"
                                      : "did not accept its user name and password";
        break;
    case QAbstractSocket::SocketAccessError:
        what = "refused the connection to " + server;
        break;
    case QAbstractSocket::HostNotFoundError:
        what = "cannot find " + target_.host.toStdString();
        break;
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::ProxyProtocolError:
        what = "could not open a connection to " + server;
        break;
    default:
        return;
    }
    failedAtProxy_ = true;
    fail("the proxy " + proxy_->name() + ' ' + what);
}

void HttpExchange::start() {
    deadline_.start();
    socket_.connectToHostEncrypted(target_.host, target_.port);
}

void HttpExchange::fail(std::string reason) {
    if (done_) return;
    done_ = true;
    failure_ = std::move(reason);
    deadline_.stop();
    socket_.abort();
    Q_EMIT finished();
}

void HttpExchange::succeed() {
    if (done_) return;
    done_ = true;
    deadline_.stop();
    socket_.abort();
    Q_EMIT finished();
}

void HttpExchange::onReadyRead() {
    // Once the head is read, a body that is not chunked goes straight from the socket into
    // place: a large table is not copied through a buffer on the window's thread.
    const bool streamingBody = headParsed_ && (mode_ == BodyMode::length || mode_ == BodyMode::untilClose);
    if (!streamingBody) buffer_ += socket_.readAll();
    if (!headParsed_ && !parseHead()) return;
    switch (mode_) {
    case BodyMode::none:
        succeed();
        return;
    case BodyMode::length:
        body_ += buffer_;
        buffer_.clear();
        readIntoBody(contentLength_);
        if (body_.size() >= contentLength_) {
            body_.truncate(contentLength_);
            succeed();
        }
        return;
    case BodyMode::chunked:
        parseChunks();
        return;
    case BodyMode::untilClose:
        body_ += buffer_;
        buffer_.clear();
        readIntoBody(maxBodyBytes_ + 1);
        if (body_.size() > maxBodyBytes_) fail("the answer is larger than " + std::to_string(maxBodyBytes_) + " bytes");
        return;
    }
}

// Appends what the socket holds to the body, up to `limit` bytes of body in all.
void HttpExchange::readIntoBody(qint64 limit) {
    const qint64 wanted = std::min(socket_.bytesAvailable(), limit - body_.size());
    if (wanted <= 0) return;
    const qsizetype start = body_.size();
    body_.resize(start + wanted);
    const qint64 read = socket_.read(body_.data() + start, wanted);
    body_.resize(start + std::max<qint64>(read, 0));
}

void HttpExchange::onDisconnected() {
    if (done_) return;
    onReadyRead();  // what arrived with the close
    if (done_) return;
    if (headParsed_ && mode_ == BodyMode::untilClose) {
        succeed();
    } else {
        fail("the connection closed before the whole answer arrived");
    }
}

// Reads the status line and headers once they are complete; false while they are not.
bool HttpExchange::parseHead() {
    const qsizetype end = buffer_.indexOf("\r\n\r\n");
    if (end < 0) {
        if (buffer_.size() > maxFramingBytes) fail("the answer's headers are too large");
        return false;
    }
    const QList<QByteArray> lines = buffer_.left(end).split('\n');
    buffer_.remove(0, end + 4);
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    bool ok = false;
    if (statusLine.size() >= 2 && statusLine[0].startsWith("HTTP/1.")) status_ = statusLine[1].toInt(&ok);
    if (!ok) {
        fail("not an HTTP answer");
        return false;
    }
    bool chunked = false;
    bool hasLength = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "content-type") contentType_ = value;
        if (name == "transfer-encoding" && value.toLower().contains("chunked")) chunked = true;
        if (name == "content-length") {
            contentLength_ = value.toLongLong(&hasLength);
            if (!hasLength || contentLength_ < 0) {
                fail("a bad Content-Length");
                return false;
            }
        }
    }
    headParsed_ = true;
    if (!expectBody_ || status_ == 204 || status_ == 304 || (status_ >= 100 && status_ < 200)) {
        mode_ = BodyMode::none;
    } else if (chunked) {
        mode_ = BodyMode::chunked;
    } else if (hasLength) {
        mode_ = BodyMode::length;
        if (contentLength_ > maxBodyBytes_) {
            fail("the answer is larger than " + std::to_string(maxBodyBytes_) + " bytes");
            return false;
        }
        body_.reserve(contentLength_ + bodySlack);
        preferHugePages(body_.constData(), static_cast<std::size_t>(body_.capacity()));
    } else {
        mode_ = BodyMode::untilClose;
    }
    return true;
}

// Moves every complete chunk from the buffer into the body; succeeds at the last chunk.
bool HttpExchange::parseChunks() {
    for (;;) {
        const qsizetype lineEnd = buffer_.indexOf("\r\n");
        if (lineEnd < 0) {
            if (buffer_.size() > maxFramingBytes) fail("a bad chunk in the answer");
            return false;
        }
        bool ok = false;
        const qint64 size = buffer_.left(lineEnd).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            fail("a bad chunk in the answer");
            return false;
        }
        if (size == 0) {
            succeed();
            return true;
        }
        if (body_.size() + size > maxBodyBytes_) {
            fail("the answer is larger than " + std::to_string(maxBodyBytes_) + " bytes");
            return false;
        }
        if (buffer_.size() < lineEnd + 2 + size + 2) return false;
        body_ += buffer_.mid(lineEnd + 2, size);
        buffer_.remove(0, lineEnd + 2 + size + 2);
    }
}

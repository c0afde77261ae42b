#include "platform/diagnostic_excerpt.h"

#include "platform/proxy_route.h"
#include "platform/settings.h"

#include <QString>
#include <QStringList>

#include <cstdlib>

namespace {

constexpr int excerptLength = 160;
// Scrubbed before it is cut, so that no secret straddles the cut.
constexpr int scrubbedLength = 4096;

// The API key, and the passwords of every proxy a request may go through, as written
// and as a proxy's Basic sign-in carries them.
QStringList secrets() {
    const Settings settings = Settings::currentOrDefaults();
    QStringList found{QString::fromStdString(settings.apiKey)};
    const char *const proxies[] = {settings.proxy.c_str(), std::getenv("https_proxy"), std::getenv("HTTPS_PROXY")};
    for (const char *proxy : proxies) {
        if (!proxy) continue;
        if (const auto address = parseProxyAddress(proxy); address && !address->password.isEmpty()) {
            const QString pair = address->user + ':' + address->password;
            found << address->password << QString::fromLatin1(pair.toUtf8().toBase64());
        }
    }
    found.removeAll(QString());
    return found;
}

}  // namespace

std::string diagnosticExcerpt(const QByteArray &body) {
    QString text = QString::fromUtf8(body.left(scrubbedLength));
    for (const QString &secret : secrets()) text.replace(secret, QStringLiteral("[hidden]"));
    const bool cut = text.size() > excerptLength || body.size() > scrubbedLength;
    QString excerpt = text.left(excerptLength);
    for (QChar &c : excerpt) {
        if (!c.isPrint()) c = u' ';  // one line, whatever the body holds
    }
    excerpt = excerpt.simplified();
    if (cut) excerpt += QChar(0x2026);
    return std::to_string(body.size()) + " bytes: " + excerpt.toStdString();
}

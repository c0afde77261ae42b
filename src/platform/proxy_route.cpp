/*
 * Decides whether a connection to a host goes through an HTTP proxy, and through which one.
 * proxyFor checks the configured setting first, then the no_proxy list from the environment. It
 * then either parses the configured address or falls back to https_proxy from the environment.
 * parseProxyAddress and listedInNoProxy are the two steps it combines, and entryCovers matches one
 * no_proxy entry against the host. Nothing is cached: each call reads the environment again.
 */
#include "platform/proxy_route.h"

#include "platform/http_client.h"

#include <QHostAddress>
#include <QUrl>

#include <cstdlib>

namespace {

// The lower-case variable first, as curl and most programs on Linux read them.
std::string_view environment(const char *lowerCase, const char *upperCase) {
    // Returns the first variable that is set and not empty, so an empty lower-case variable does
    // not hide a set upper-case one; the view points into the environment's own storage.
    for (const char *name : {lowerCase, upperCase}) {
        if (const char *value = std::getenv(name); value && *value) return value;
    }
    return {};
}

bool entryCovers(const QString &host, QString entry) {
    if (entry == "*") return true;
    const QHostAddress address(host);
    if (!address.isNull()) {
        // An IP host matches a plain entry only as the same address, so a name entry never covers
        // an address; parseSubnet gives a null address for bad text, so a malformed subnet covers
        // nothing.
        if (!entry.contains('/')) return QHostAddress(entry).isEqual(address);
        const auto subnet = QHostAddress::parseSubnet(entry);
        return !subnet.first.isNull() && address.isInSubnet(subnet);
    }
    // Names match whole labels: example.org or .example.org covers example.org and a.example.org
    // but not badexample.org, because the suffix test includes the dot.
    if (entry.startsWith('.')) entry.remove(0, 1);
    return host.compare(entry, Qt::CaseInsensitive) == 0 || host.endsWith('.' + entry, Qt::CaseInsensitive);
}

}  // namespace

std::string ProxyAddress::name() const { return host.toStdString() + ':' + std::to_string(port); }

std::optional<ProxyAddress> parseProxyAddress(std::string_view text) {
    QString written = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    // With the scheme added, QUrl can split host and port in "proxy:3128", written without a
    // scheme as https_proxy often is.
    if (!written.contains("://")) written.prepend("http://");
    const QUrl url(written, QUrl::StrictMode);
    const bool bare = (url.path().isEmpty() || url.path() == "/") && !url.hasQuery() && !url.hasFragment();
    if (!url.isValid() || url.scheme() != "http" || url.host().isEmpty() || url.port() <= 0 || !bare) {
        return std::nullopt;
    }
    return ProxyAddress{url.host(), static_cast<quint16>(url.port()), url.userName(), url.password()};
}

bool listedInNoProxy(const QString &host, std::string_view noProxy) {
    const QString list = QString::fromUtf8(noProxy.data(), static_cast<qsizetype>(noProxy.size()));
    for (QString entry : list.split(',', Qt::SkipEmptyParts)) {
        entry = entry.trimmed();
        // A port after a name or an IPv4 address; IPv6 addresses are written in brackets.
        if (entry.startsWith('[')) {
            entry = entry.mid(1, entry.indexOf(']') - 1);
        } else if (entry.count(':') == 1) {
            entry = entry.left(entry.indexOf(':'));
        }
        if (!entry.isEmpty() && entryCovers(host, entry)) return true;
    }
    return false;
}

std::optional<ProxyAddress> proxyFor(const std::string &setting, const QString &host) {
    // "none" wins over everything; no_proxy is checked before the setting is parsed, so a listed
    // host connects directly even when the setting is malformed.
    if (setting == "none") return std::nullopt;
    if (listedInNoProxy(host, environment("no_proxy", "NO_PROXY"))) return std::nullopt;
    if (!setting.empty()) {
        if (auto proxy = parseProxyAddress(setting)) return proxy;
        throw ProxyError("the proxy set in [server] proxy is not none or an http://host:port address");
    }
    const std::string_view fromEnvironment = environment("https_proxy", "HTTPS_PROXY");
    if (fromEnvironment.empty()) return std::nullopt;
    if (auto proxy = parseProxyAddress(fromEnvironment)) return proxy;
    // The value is not repeated: it may hold the proxy's password.
    throw ProxyError("the proxy set in https_proxy is not an http://host:port address");
}

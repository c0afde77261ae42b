#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// An HTTP proxy that tunnels the TLS connection (CONNECT): the proxy sees only the
// server's name and port, never a request or an answer.
struct ProxyAddress {
    QString host;
    quint16 port = 0;
    QString user;      // empty: the proxy asks for none
    QString password;  // never printed

    // How messages name the proxy: its host and port, never its user or password.
    std::string name() const;
};

// "http://[user[:password]@]host:port", the scheme optional as in https_proxy;
// std::nullopt for anything else (another scheme, no port, a path).
std::optional<ProxyAddress> parseProxyAddress(std::string_view text);

// Whether a no_proxy list names `host`: comma-separated entries, each a host name that
// also covers its subdomains (a leading dot optional), an IP address or subnet
// ("10.0.0.0/8"), or "*" for every host; a ":port" after an entry is ignored.
bool listedInNoProxy(const QString &host, std::string_view noProxy);

// The proxy a request to `host` goes through: `setting` is [server] proxy — empty to
// follow the computer's https_proxy / HTTPS_PROXY and no_proxy / NO_PROXY, "none" for
// direct connections, else the proxy's address (no_proxy still applies). Throws
// ProxyError when https_proxy holds something that is not a proxy's address.
std::optional<ProxyAddress> proxyFor(const std::string &setting, const QString &host);

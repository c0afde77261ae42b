#pragma once

#include "platform/proxy_route.h"

#include <QCoroTask>

#include <string>

// The process-wide network configuration of every HTTP client: standard certificate
// verification against the system's roots plus, when set, the school's own authority;
// and the proxy each connection goes through.
struct MyHttpOverrides {
    // Starts loading the system's roots and `caFile` in the background: reading them
    // takes longer than showing the window. A `caFile` with no certificate in it is
    // reported on the diagnostic output once the configuration is put in place.
    // `proxy` is the [server] proxy setting (see proxyFor).
    static void install(const std::string &caFile, const std::string &proxy = {});

    // The proxy a connection to `host` goes through, std::nullopt for a direct one.
    static std::optional<ProxyAddress> proxyFor(const QString &host);

    // Completes once the configuration `install` started is in place; every request
    // awaits it before it connects. Resumes on the caller's thread.
    static QCoro::Task<> ready();
};

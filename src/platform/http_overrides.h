#pragma once

#include "platform/proxy_route.h"

#include <QCoroTask>

#include <string>

// The process-wide network configuration of every HTTP client: standard certificate
// verification against the system's roots plus, when set, the school's own authority;
// and the proxy each connection goes through.
struct MyHttpOverrides {
    // Takes the system's roots and `caFile` for every later request. They are read in the
    // background when the first request asks for them: reading them keeps a core busy for
    // longer than the window takes to show. A `caFile` with no certificate in it is
    // reported on the diagnostic output once the configuration is put in place.
    // `proxy` is the [server] proxy setting (see proxyFor).
    static void install(const std::string &caFile, const std::string &proxy = {});

    // The proxy a connection to `host` goes through, std::nullopt for a direct one.
    static std::optional<ProxyAddress> proxyFor(const QString &host);

    // Completes once the configuration of the last `install` is in place, reading it first
    // if no request did yet; every request awaits it before it connects. Resumes on the
    // caller's thread.
    static QCoro::Task<> ready();
};

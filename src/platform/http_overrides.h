#pragma once

#include <QCoroTask>

#include <string>

// The process-wide TLS configuration of every HTTP client: standard certificate
// verification against the system's roots plus, when set, the school's own authority.
struct MyHttpOverrides {
    // Starts loading the system's roots and `caFile` in the background: reading them
    // takes longer than showing the window. A `caFile` with no certificate in it is
    // reported on the diagnostic output once the configuration is put in place.
    static void install(const std::string &caFile);

    // Completes once the configuration `install` started is in place; every request
    // awaits it before it connects. Resumes on the caller's thread.
    static QCoro::Task<> ready();
};

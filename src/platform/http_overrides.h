#pragma once

#include <string>

// The process-wide TLS configuration of every HTTP client: standard certificate
// verification against the system's roots plus, when set, the school's own authority.
struct MyHttpOverrides {
    // Returns an empty text, or what went wrong reading `caFile`.
    static std::string install(const std::string &caFile);
};

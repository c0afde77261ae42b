#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

// The installation's settings, read from marevo.ini in the working directory:
//   [server]   base_url, api_key, connectivity_host, ca_file, proxy, request_timeout_ms,
//              max_response_mb
//   [security] bcrypt_cost
//   [exam]     autosave_idle_seconds, autosave_max_seconds
//   [login]    remember_me
struct Settings {
    std::string baseUrl;           // https://host[:port], no trailing slash
    std::string apiKey;            // sent as x-api-key; never printed
    std::string connectivityHost;  // host[:port] answered by a HEAD / before each synchronisation
    std::string caFile;            // optional extra trusted root (a school's own authority)
    // Empty: the computer's https_proxy and no_proxy; "none": direct connections;
    // else http://[user:password@]host:port. Never printed: it may hold a
    // password.
    std::string proxy;
    int requestTimeoutMs = 15000;
    // The largest answer the server may send, in MiB: far above a large school's
    // biggest table (tens of MiB), far below what would exhaust a school computer.
    int maxResponseMb = 256;
    int bcryptCost = 10;
    // An open exam's answers are saved this long after the typing stops, and at the
    // latest this long after the first unsaved keystroke; 0 turns either off.
    int autosaveIdleSeconds = 3;
    int autosaveMaxSeconds = 15;
    // Whether the login form offers "Remember me". Off (for lab computers shared by
    // a whole class) hides the box and forgets any remembered pair.
    bool rememberMe = true;

    // "[section] key" of each line the file sets that no setting reads (a
    // misspelt key, say).
    std::vector<std::string> unknownKeys;

    static constexpr const char *fileName = "marevo.ini";
    static constexpr const char *defaultConnectivityHost = "www.google.com";

    // The settings, or a message that names every missing or wrong one, a line
    // each.
    static std::variant<Settings, std::string> parse(const std::string &text);
    static std::variant<Settings, std::string> load(const std::string &path);

    // The process-wide settings; set once at start (and by tests).
    static const std::variant<Settings, std::string> &current();
    // The process-wide settings, or the defaults where the file could not be read.
    static Settings currentOrDefaults();
    static void setCurrent(std::variant<Settings, std::string> settings);
};

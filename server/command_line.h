#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "demo_server.h"
#include "endpoint_fault.h"

namespace marevo::demo {

inline constexpr int kDefaultPort = 8443;
inline constexpr const char *kDefaultDataDir = "demo-server-data";

inline DemoServerOptions defaultServerOptions() {
    DemoServerOptions options;
    options.dataDir = kDefaultDataDir;
    options.port = kDefaultPort;
    return options;
}

struct CommandLine {
    DemoServerOptions server = defaultServerOptions();
    std::optional<std::filesystem::path> configDir;  // where to write marevo.ini
    std::optional<std::filesystem::path> tablesDir;  // the school's own <table>.json files
    std::map<std::string, EndpointFault> faults;     // by request path
    bool showHelp = false;
};

// Parses the arguments after the program name. Throws std::invalid_argument
// with a message for the user on an unknown option or a bad value.
CommandLine parseCommandLine(std::span<const char *const> arguments);

std::string usageText();

}  // namespace marevo::demo

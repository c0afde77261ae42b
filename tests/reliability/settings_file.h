#pragma once

#include "platform/settings.h"

#include <filesystem>
#include <fstream>

namespace reliability {

// Writes `directory`/marevo.ini holding `settings`, as an installation keeps them, so
// that a child process or the real binary started there talks to the same server.
inline void writeSettingsFile(const std::filesystem::path &directory, const Settings &settings) {
    std::filesystem::create_directories(directory);
    std::ofstream file(directory / Settings::fileName, std::ios::trunc);
    file << "[server]\n"
         << "base_url = " << settings.baseUrl << '\n'
         << "api_key = " << settings.apiKey << '\n'
         << "connectivity_host = " << settings.connectivityHost << '\n'
         << "ca_file = " << settings.caFile << '\n'
         << "request_timeout_ms = " << settings.requestTimeoutMs << '\n'
         << "[security]\n"
         << "bcrypt_cost = " << settings.bcryptCost << '\n';
}

}  // namespace reliability

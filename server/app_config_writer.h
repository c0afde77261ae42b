#pragma once

#include <filesystem>
#include <string>

namespace marevo::demo {

// What the exam client needs to talk to this server.
struct AppConfig {
    std::string baseUrl;
    std::string apiKey;
    std::string connectivityHost;
    std::filesystem::path caFile;
};

// Writes `directory`/marevo.ini in the exam client's settings format and
// returns its path. The file holds the API key, so only its owner may read it.
std::filesystem::path writeAppConfig(const std::filesystem::path &directory, const AppConfig &config);

}  // namespace marevo::demo

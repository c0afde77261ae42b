/*
 * Writes the exam client's marevo.ini for this server: a server section holding the address, key,
 * connectivity host, CA file as an absolute path and a fixed 15000 ms timeout, then a security
 * section holding the sample bcrypt cost.
 */
#include "app_config_writer.h"

#include <sys/stat.h>

#include <sstream>

#include "durable_file.h"
#include "sample_accounts.h"

namespace marevo::demo {

namespace {

constexpr int kRequestTimeoutMs = 15000;

}  // namespace

std::filesystem::path writeAppConfig(const std::filesystem::path &directory, const AppConfig &config) {
    std::ostringstream text;
    text << "[server]\n"
         << "base_url=" << config.baseUrl << '\n'
         << "api_key=" << config.apiKey << '\n'
         << "connectivity_host=" << config.connectivityHost << '\n'
         << "ca_file=" << std::filesystem::absolute(config.caFile).string() << '\n'
         << "request_timeout_ms=" << kRequestTimeoutMs << '\n'
         << "\n[security]\n"
         << "bcrypt_cost=" << kSampleBcryptCost << '\n';
    // The directory is created first so that writing the file cannot fail for a missing parent.
    std::filesystem::create_directories(directory);
    const auto file = directory / "marevo.ini";
    replaceDurably(file, text.str(), S_IRUSR | S_IWUSR);
    return file;
}

}  // namespace marevo::demo

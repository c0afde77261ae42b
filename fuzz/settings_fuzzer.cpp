// marevo.ini as anyone might write it: the reader either gives settings that keep
// their promises or says what is wrong.

#include "platform/settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Aborts and names the broken promise, so the fuzzer records the input as a crash.
void require(bool condition, const char *promise) {
    if (condition) return;
    std::fprintf(stderr, "settings broke a promise: %s\n", promise);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const auto read = Settings::parse(std::string(reinterpret_cast<const char *>(data), size));
    // A rejected input passes only if its message starts by naming the file.
    if (const auto *problem = std::get_if<std::string>(&read)) {
        require(problem->starts_with("marevo.ini: "), "a problem names the file");
        return 0;
    }
    const Settings &settings = std::get<Settings>(read);
    require(settings.baseUrl.starts_with("https://") && settings.baseUrl.size() > 8, "base_url is an https address");
    require(!settings.baseUrl.ends_with('/'), "base_url has no trailing slash");
    require(!settings.apiKey.empty(), "api_key is present");
    require(!settings.connectivityHost.empty(), "connectivity_host has a value");
    // Both bounds are inclusive: 100 and 3600000 pass, while 99 fails.
    require(settings.requestTimeoutMs >= 100 && settings.requestTimeoutMs <= 3'600'000, "request_timeout_ms in range");
    require(settings.maxResponseMb >= 1 && settings.maxResponseMb <= 4096, "max_response_mb in range");
    require(settings.bcryptCost >= 4 && settings.bcryptCost <= 31, "bcrypt_cost in range");
    return 0;
}

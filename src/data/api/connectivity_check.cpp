/*
 * Sends one HEAD request to the connectivity host, turns every outcome into an optional failure,
 * and words a failure for the user.
 */
#include "data/api/connectivity_check.h"

#include "platform/http_client.h"
#include "platform/settings.h"

#include <cctype>

namespace connectivity_check {

QCoro::Task<std::optional<Failure>> run() {
    try {
        // Settings that failed to load make std::get throw, which the last handler turns into a
        // failure.
        const Settings &settings = std::get<Settings>(Settings::current());
        HttpClient client(settings.requestTimeoutMs);
        const HttpResponse response =
            co_await client.head(QString::fromStdString("https://" + settings.connectivityHost + "/"));
        // Only 200 counts; any other status is a failure naming it.
        if (response.status == 200) co_return std::nullopt;
        co_return Failure{settings.connectivityHost + " answered with status " + std::to_string(response.status), {}};
    } catch (const ProxyError &e) {
        co_return Failure{e.what(), e.reason()};
    } catch (const std::exception &e) {
        co_return Failure{e.what(), {}};
    }
}

std::string messageFor(const Failure &failure) {
    if (failure.proxyReason.empty()) return "No Internet Connection.";
    std::string reason = failure.proxyReason;
    // Only the first letter is raised, so the reason reads as a sentence after "No Internet
    // Connection."
    reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    return "No Internet Connection. " + reason + ".";
}

}  // namespace connectivity_check

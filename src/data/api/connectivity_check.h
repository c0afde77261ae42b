#pragma once

#include <QCoroTask>

#include <optional>
#include <string>

// The check before each synchronisation: a HEAD / to the connectivity host, without
// the API key, through the same route (proxy or not) as every other request.
namespace connectivity_check {

struct Failure {
    std::string reason;       // the status or the error, for the diagnostic output and the computer check
    std::string proxyReason;  // when the computer's proxy stopped the request: what it did, naming it
};

// Nothing when the connectivity host answers 200. Never raises.
QCoro::Task<std::optional<Failure>> run();

// What the synchronisation reports for a failed check: "No Internet Connection.", and
// behind a proxy that stopped the request, which proxy (the network itself may be fine).
std::string messageFor(const Failure &failure);

}  // namespace connectivity_check

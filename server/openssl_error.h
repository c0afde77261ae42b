#pragma once

#include <string>

namespace marevo::demo {

// Throws std::runtime_error with `what` and the reason OpenSSL queued last.
[[noreturn]] void throwOpenSslError(const std::string &what);

}  // namespace marevo::demo

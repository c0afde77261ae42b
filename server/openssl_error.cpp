/*
 * Turns OpenSSL's error queue into a runtime_error, emptying the queue so no stale reason reaches
 * a later report.
 */
#include "openssl_error.h"

#include <openssl/err.h>

#include <stdexcept>

namespace marevo::demo {

void throwOpenSslError(const std::string &what) {
    char reason[256] = "unknown reason";
    if (const unsigned long code = ERR_get_error(); code != 0) {
        ERR_error_string_n(code, reason, sizeof reason);
    }
    ERR_clear_error();
    throw std::runtime_error(what + ": " + reason);
}

}  // namespace marevo::demo

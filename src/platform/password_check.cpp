/*
 * Absent values fail, non-hash values compare plainly, and hashes go to bcrypt's asynchronous
 * check.
 */
#include "platform/password_check.h"

#include "platform/bcrypt.h"
#include "platform/diagnostics.h"

QCoro::Task<bool> matchesStoredPassword(std::string entry, std::optional<std::string> stored) {
    if (!stored) co_return false;
    if (!bcrypt::looksLikeHash(*stored)) co_return entry == *stored;
    try {
        co_return co_await bcrypt::checkAsync(std::move(entry), std::move(*stored));
    } catch (const std::exception &e) {
        printDiagnostic(e.what());
        co_return false;
    }
}

#include "platform/password_check.h"

#include "platform/bcrypt.h"

QCoro::Task<bool> matchesStoredPassword(std::string entry, std::optional<std::string> stored) {
    if (!stored) co_return false;
    if (!bcrypt::looksLikeHash(*stored)) co_return entry == *stored;
    co_return co_await bcrypt::checkAsync(std::move(entry), std::move(*stored));
}

#include "data/repositories/auth_repository.h"

#include "data/database/database_helper.h"
#include "data/database/row_text.h"
#include "platform/bcrypt.h"
#include "platform/exception.h"

namespace {

// The server keeps deleted and deactivated accounts in its user table, and
// synchronisation copies them; they must not sign in. An account without the flag
// is active.
bool maySignIn(const UserModel &user) { return !user.deleted_at && user.is_active != 0; }

}  // namespace

QCoro::Task<std::optional<UserModel>> AuthRepository::loginUser(std::string username, std::string password) {
    auto database = co_await databaseHelper_.database();
    std::optional<UserModel> user;
    try {
        const auto rows = co_await database->query("SELECT * FROM users WHERE username = ? ", {username});
        if (rows.empty()) co_return std::nullopt;
        const std::string storedHash = nonEmptyText(rows.front(), "password");
        if (!co_await bcrypt::checkAsync(password, storedHash)) co_return std::nullopt;
        UserModel matched = UserModel::fromJson(rows.front());
        // Refused only after the full password check, and with the same answer as a
        // wrong password, so a caller cannot tell a closed account from a wrong guess.
        if (!maySignIn(matched)) co_return std::nullopt;
        user = std::move(matched);
    } catch (const std::exception &e) {
        throw Exception::wrap("", e);
    }
    co_return co_await user->withStudent();
}

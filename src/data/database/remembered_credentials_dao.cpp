/*
 * Keeps at most one remembered username and password pair in `remembered_credentials`. The
 * password goes through data_protection before it is stored and after it is read. Saving replaces
 * all stored pairs in one transaction, reading takes the row with the highest id, and clearing
 * deletes every row.
 */
#include "data/database/remembered_credentials_dao.h"

#include "data/database/database_helper.h"
#include "data/database/row_text.h"
#include "platform/data_protection.h"

namespace {
constexpr Column columns[] = {
    {"id", "INTEGER PRIMARY KEY"},
    {"username", "TEXT"},
    {"password", "TEXT"},
};
}  // namespace

const TableSchema RememberedCredentialsDao::schema{"remembered_credentials", columns};

RememberedCredentialsDao &RememberedCredentialsDao::instance() {
    static RememberedCredentialsDao dao;
    return dao;
}

RememberedCredentialsDao::RememberedCredentialsDao() : databaseHelper_(DatabaseHelper::instance()) {}

QCoro::Task<std::optional<RememberedCredentialsDao::Credentials>> RememberedCredentialsDao::getCredentials() {
    auto database = co_await databaseHelper_.database();
    // Unprotected on the worker: the first use reads the key file.
    co_return co_await database->run<std::optional<Credentials>>(
        [](SqliteConnection &connection) -> std::optional<Credentials> {
            const auto rows = connection.query("SELECT * FROM remembered_credentials ORDER BY id DESC LIMIT 1");
            // An empty table gives nullopt; a row whose username or password is missing or empty
            // raises through nonEmptyText instead.
            if (rows.empty()) return std::nullopt;
            const std::string username = nonEmptyText(rows.front(), "username");
            const std::string stored = nonEmptyText(rows.front(), "password");
            // When unprotect yields nothing, the stored text itself is returned as the password.
            return Credentials{
                {"username", username},
                {"password", data_protection::unprotect(stored).value_or(stored)},
            };
        });
}

QCoro::Task<> RememberedCredentialsDao::saveCredentials(std::string username, std::string password) {
    auto database = co_await databaseHelper_.database();
    // Protected on the worker: the first use of a user writes the key file.
    co_await database->transaction<void>([username = std::move(username), password = std::move(password)](
                                             SqliteConnection &connection) {
        // The delete and the insert share the transaction, so a failed insert keeps the previous
        // pair.
        connection.execute("DELETE FROM remembered_credentials");
        connection.execute("INSERT INTO remembered_credentials (username, password) VALUES (?, ?)",
                           {username, data_protection::protect(password)});
    });
}

QCoro::Task<> RememberedCredentialsDao::clearCredentials() {
    auto database = co_await databaseHelper_.database();
    // A single statement that removes every row, outside any transaction.
    co_await database->execute("DELETE FROM remembered_credentials");
}

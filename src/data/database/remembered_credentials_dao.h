#pragma once

#include "data/database/table_schema.h"

#include <QCoroTask>

#include <map>
#include <optional>
#include <string>

class DatabaseHelper;

// Data access for the `remembered_credentials` table; one instance per process.
class RememberedCredentialsDao {
public:
    // "username" and "password", both texts.
    using Credentials = std::map<std::string, std::string>;

    static RememberedCredentialsDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // The oldest saved pair, its password unprotected, or nullopt when none is saved.
    // A stored password that does not unprotect is taken as it stands.
    QCoro::Task<std::optional<Credentials>> getCredentials();
    // Adds one pair, the password protected; earlier pairs remain.
    QCoro::Task<> saveCredentials(std::string username, std::string password);
    QCoro::Task<> clearCredentials();

private:
    RememberedCredentialsDao();
    DatabaseHelper &databaseHelper_;
};

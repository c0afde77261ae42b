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

    // The remembered pair, its password unprotected, or nullopt when none is saved.
    // Of the several pairs an older version could leave, the latest. A stored password
    // that does not unprotect is taken as it stands.
    QCoro::Task<std::optional<Credentials>> getCredentials();
    // Makes this the one remembered pair, the password protected: on a shared computer
    // only the last student who asked to be remembered is.
    QCoro::Task<> saveCredentials(std::string username, std::string password);
    QCoro::Task<> clearCredentials();

private:
    RememberedCredentialsDao();
    DatabaseHelper &databaseHelper_;
};

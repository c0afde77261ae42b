#pragma once

#include "data/database/table_schema.h"

class DatabaseHelper;

// Data access for the `users` table; one instance per process.
class UserDao {
public:
    static UserDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

private:
    UserDao();
    DatabaseHelper &databaseHelper_;
};

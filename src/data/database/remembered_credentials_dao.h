#pragma once

#include "data/database/table_schema.h"

class DatabaseHelper;

// Data access for the `remembered_credentials` table; one instance per process.
class RememberedCredentialsDao {
public:
    static RememberedCredentialsDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

private:
    RememberedCredentialsDao();
    DatabaseHelper &databaseHelper_;
};

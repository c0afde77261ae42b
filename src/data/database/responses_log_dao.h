#pragma once

#include "data/database/table_schema.h"

class DatabaseHelper;

// Data access for the `responses_log` table; one instance per process.
class ResponsesLogDao {
public:
    static ResponsesLogDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

private:
    ResponsesLogDao();
    DatabaseHelper &databaseHelper_;
};

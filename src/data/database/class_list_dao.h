#pragma once

#include "data/database/table_schema.h"

class DatabaseHelper;

// Data access for the `class_list` table; one instance per process.
class ClassListDao {
public:
    static ClassListDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

private:
    ClassListDao();
    DatabaseHelper &databaseHelper_;
};

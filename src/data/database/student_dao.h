#pragma once

#include "data/database/table_schema.h"

class DatabaseHelper;

// Data access for the `students` table; one instance per process.
class StudentDao {
public:
    static StudentDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

private:
    StudentDao();
    DatabaseHelper &databaseHelper_;
};

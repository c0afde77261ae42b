#pragma once

#include "data/database/table_schema.h"

class DatabaseHelper;

// Data access for the `class_list_students` table; one instance per process.
class ClassListStudentsDao {
public:
    static ClassListStudentsDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

private:
    ClassListStudentsDao();
    DatabaseHelper &databaseHelper_;
};

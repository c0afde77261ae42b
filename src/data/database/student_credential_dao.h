#pragma once

#include "data/database/table_schema.h"

class DatabaseHelper;

// Data access for the `student_credentials` table; one instance per process.
class StudentCredentialDao {
public:
    static StudentCredentialDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

private:
    StudentCredentialDao();
    DatabaseHelper &databaseHelper_;
};

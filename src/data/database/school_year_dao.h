#pragma once

#include "data/database/table_schema.h"

class DatabaseHelper;

// Data access for the `school_years` table; one instance per process.
class SchoolYearDao {
public:
    static SchoolYearDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

private:
    SchoolYearDao();
    DatabaseHelper &databaseHelper_;
};

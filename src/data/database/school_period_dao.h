#pragma once

#include "data/database/table_schema.h"

class DatabaseHelper;

// Data access for the `school_periods` table; one instance per process.
class SchoolPeriodDao {
public:
    static SchoolPeriodDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

private:
    SchoolPeriodDao();
    DatabaseHelper &databaseHelper_;
};

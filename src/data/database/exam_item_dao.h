#pragma once

#include "data/database/table_schema.h"

class DatabaseHelper;

// Data access for the `exam_items` table; one instance per process.
class ExamItemDao {
public:
    static ExamItemDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

private:
    ExamItemDao();
    DatabaseHelper &databaseHelper_;
};

#pragma once

#include "data/database/table_schema.h"

class DatabaseHelper;

// Data access for the `exams` table; one instance per process.
class ExamDao {
public:
    static ExamDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // Migrations of files from before these columns existed. A failure is written
    // to the diagnostic output and otherwise ignored, so the open goes on.
    void addMinutesRemaining(SqliteConnection &connection) const;
    void addReopenPassword(SqliteConnection &connection) const;

private:
    ExamDao();
    DatabaseHelper &databaseHelper_;
};

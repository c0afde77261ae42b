#pragma once

#include "data/database/batch_insert.h"
#include "data/database/table_schema.h"
#include "data/models/school_year_model.h"

#include <QCoroTask>

#include <vector>

class DatabaseHelper;

// Data access for the `school_years` table; one instance per process.
class SchoolYearDao {
public:
    static SchoolYearDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // Stores the server's records; all or none.
    QCoro::Task<> insertSchoolYears(RecordSource<SchoolYearModel> records);

private:
    SchoolYearDao();
    DatabaseHelper &databaseHelper_;
};

#pragma once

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
    QCoro::Task<> insertSchoolYears(const std::vector<SchoolYearModel> &records);

private:
    SchoolYearDao();
    DatabaseHelper &databaseHelper_;
};

#pragma once

#include "data/database/batch_insert.h"
#include "data/database/table_schema.h"
#include "data/models/school_period_model.h"

#include <QCoroTask>

#include <vector>

class DatabaseHelper;

// Data access for the `school_periods` table; one instance per process.
class SchoolPeriodDao {
public:
    static SchoolPeriodDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // Stores the server's records; all or none.
    QCoro::Task<> insertSchoolPeriods(RecordSource<SchoolPeriodModel> records);

private:
    SchoolPeriodDao();
    DatabaseHelper &databaseHelper_;
};

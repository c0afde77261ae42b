#pragma once

#include "data/database/batch_insert.h"
#include "data/database/table_schema.h"
#include "data/models/class_list_model.h"

#include <QCoroTask>

#include <cstdint>
#include <vector>

class DatabaseHelper;

// Data access for the `class_list` table; one instance per process.
class ClassListDao {
public:
    static ClassListDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // Stores the server's records; all or none.
    QCoro::Task<> insertClassList(RecordSource<ClassListModel> records);

    // The live class with that id; an empty record when there is none or anything fails.
    QCoro::Task<ClassListModel> getClass(std::int64_t id);

private:
    ClassListDao();
    DatabaseHelper &databaseHelper_;
};

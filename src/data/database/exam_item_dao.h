#pragma once

#include "data/database/batch_insert.h"
#include "data/database/table_schema.h"
#include "data/models/exam_item_model.h"

#include <QCoroTask>

#include <cstdint>
#include <vector>

class DatabaseHelper;

// Data access for the `exam_items` table; one instance per process.
class ExamItemDao {
public:
    static ExamItemDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // Stores the server's records; all or none.
    QCoro::Task<> insertExamItems(RecordSource<ExamItemModel> records);

    // The exam's live items, in the database's order.
    QCoro::Task<std::vector<ExamItemModel>> getExamsItems(std::int64_t examId);

private:
    ExamItemDao();
    DatabaseHelper &databaseHelper_;
};

#include "data/database/exam_item_dao.h"

#include "data/database/batch_insert.h"
#include "data/database/database_helper.h"
#include "platform/exception.h"

namespace {
constexpr Column columns[] = {
    {"id", "INTEGER PRIMARY KEY"},
    {"exam_id", "INTEGER"},
    {"description", "TEXT"},
    {"points", "INTEGER"},
    {"response", "TEXT"},
    {"created_by", "INTEGER"},
    {"created_at", "TEXT"},
    {"updated_by", "INTEGER"},
    {"updated_at", "TEXT"},
    {"deleted_by", "INTEGER"},
    {"deleted_at", "TEXT"},
};
}  // namespace

const TableSchema ExamItemDao::schema{"exam_items", columns};

ExamItemDao &ExamItemDao::instance() {
    static ExamItemDao dao;
    return dao;
}

ExamItemDao::ExamItemDao() : databaseHelper_(DatabaseHelper::instance()) {}

QCoro::Task<> ExamItemDao::insertExamItems(std::vector<ExamItemModel> records) {
    // The answer column is never stored: answers live in responses_log.
    std::vector<Json> rows = rowsOf(records);
    for (Json &row : rows) row.erase("response");
    try {
        co_await insertRows(databaseHelper_, schema.table, ConflictPolicy::replace, std::move(rows));
    } catch (const std::exception &e) {
        throw Exception::wrap("", e);
    }
}

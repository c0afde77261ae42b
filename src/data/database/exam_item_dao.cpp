/*
 * Stores the server's exam items in `exam_items` through the shared batch insert and reads one
 * exam's items back. Both go through the DatabaseHelper singleton taken at construction, and no
 * stored row ever holds an item's answer.
 */
#include "data/database/exam_item_dao.h"

#include "data/database/batch_insert.h"
#include "data/database/database_helper.h"
#include "platform/exception.h"

namespace {
// The order and types of these columns define the `exam_items` table; `response` exists as a
// column, but insertExamItems never writes it.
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

QCoro::Task<> ExamItemDao::insertExamItems(RecordSource<ExamItemModel> records) {
    try {
        // The answer column is never stored: answers live in responses_log.
        co_await insertRecords(databaseHelper_, schema.table, ConflictPolicy::replace, std::move(records),
                               [](Json &row) { row.erase("response"); });
    } catch (const std::exception &e) {
        // Any failure, from the record source or from the database, leaves as an Exception.
        throw Exception::wrap("", e);
    }
}

QCoro::Task<std::vector<ExamItemModel>> ExamItemDao::getExamsItems(std::int64_t examId) {
    // Getting the database happens outside the try, so a failure there propagates as it is,
    // without the exam id in its message.
    auto database = co_await databaseHelper_.database();
    try {
        // Items with a set deleted_at are left out; with no ORDER BY, the order is whatever SQLite
        // returns.
        const auto rows = co_await database->query("SELECT * FROM exam_items WHERE exam_id = ? AND deleted_at IS NULL", {examId});
        std::vector<ExamItemModel> items;
        items.reserve(rows.size());
        for (const Json &row : rows) items.push_back(ExamItemModel::fromJson(row));
        co_return items;
    } catch (const std::exception &e) {
        throw Exception("No Student found for exam " + std::to_string(examId) + ": " + errorText(e));
    }
}

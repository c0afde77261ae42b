/*
 * Stores and reads the class_list table. Its column list makes up the table's schema, which
 * DatabaseHelper creates with the database. insertClassList replaces rows with the same id through
 * the shared batch writer. getClass reads one row that has no deleted_at.
 */
#include "data/database/class_list_dao.h"

#include "data/database/batch_insert.h"
#include "data/database/database_helper.h"
#include "platform/diagnostics.h"
#include "platform/exception.h"

namespace {
constexpr Column columns[] = {
    {"id", "INTEGER PRIMARY KEY"},
    {"name", "TEXT"},
    {"code", "TEXT"},
    {"school_year_id", "INTEGER"},
    {"school_period_id", "INTEGER"},
    {"teacher_employee_id", "INTEGER"},
    {"created_by", "INTEGER"},
    {"created_at", "TEXT"},
    {"updated_by", "INTEGER"},
    {"updated_at", "TEXT"},
    {"deleted_by", "INTEGER"},
    {"deleted_at", "TEXT"},
};
}  // namespace

const TableSchema ClassListDao::schema{"class_list", columns};

ClassListDao &ClassListDao::instance() {
    static ClassListDao dao;
    return dao;
}

ClassListDao::ClassListDao() : databaseHelper_(DatabaseHelper::instance()) {}

QCoro::Task<> ClassListDao::insertClassList(RecordSource<ClassListModel> records) {
    try {
        co_await insertRecords(databaseHelper_, schema.table, ConflictPolicy::replace, std::move(records));
    } catch (const std::exception &e) {
        // Any failure, including a rolled-back batch, is rethrown through Exception::wrap with a
        // prefix that names the table.
        throw Exception::wrap("Failed to insert Class List: ", e);
    }
}

QCoro::Task<ClassListModel> ClassListDao::getClass(std::int64_t id) {
    try {
        auto database = co_await databaseHelper_.database();
        const auto rows = co_await database->query("SELECT * FROM class_list WHERE id = ? AND deleted_at IS NULL LIMIT 1", {id});
        // A missing or deleted class gives a default-constructed record rather than an error, just
        // as a failure does, so callers cannot tell the two apart.
        if (rows.empty()) co_return ClassListModel{};
        co_return ClassListModel::fromJson(rows.front());
    } catch (const std::exception &e) {
        printDiagnostic(e.what());
        co_return ClassListModel{};
    }
}

/*
 * Stores and reads the class_list_students table, which links students to class lists. Inserts
 * replace rows by id through the batch writer. getStudentClassList reads a student's rows that
 * have no deleted_at, ordered by class_list_id. It then fills in each row's class with one look-up
 * task per row, and all of them are awaited together.
 */
#include "data/database/class_list_student_dao.h"

#include "data/database/batch_insert.h"
#include "data/database/database_helper.h"
#include "platform/await_all.h"
#include "platform/diagnostics.h"
#include "platform/exception.h"

namespace {
constexpr Column columns[] = {
    {"id", "INTEGER PRIMARY KEY"},
    {"class_list_id", "INTEGER"},
    {"student_id", "INTEGER"},
    {"created_by", "INTEGER"},
    {"created_at", "TEXT"},
    {"updated_by", "INTEGER"},
    {"updated_at", "TEXT"},
    {"deleted_by", "INTEGER"},
    {"deleted_at", "TEXT"},
};
}  // namespace

const TableSchema ClassListStudentsDao::schema{"class_list_students", columns};

ClassListStudentsDao &ClassListStudentsDao::instance() {
    static ClassListStudentsDao dao;
    return dao;
}

ClassListStudentsDao::ClassListStudentsDao() : databaseHelper_(DatabaseHelper::instance()) {}

// Unlike the class list insert, failures here pass through to the caller without being wrapped.
QCoro::Task<> ClassListStudentsDao::insertClassListStudents(RecordSource<ClassListStudentModel> records) {
    co_await insertRecords(databaseHelper_, schema.table, ConflictPolicy::replace, std::move(records));
}

QCoro::Task<std::optional<std::vector<ClassListStudentModel>>> ClassListStudentsDao::getStudentClassList(
    std::int64_t studentId) {
    // The database is opened outside the try, so a failed open reaches the caller instead of
    // becoming an empty optional.
    auto database = co_await databaseHelper_.database();
    try {
        const auto rows = co_await database->query(
            "SELECT * FROM class_list_students WHERE student_id = ? AND deleted_at IS NULL ORDER BY class_list_id ASC",
            {studentId});
        // Every row's class look-up is started before any is awaited.
        std::vector<QCoro::Task<ClassListStudentModel>> lookups;
        lookups.reserve(rows.size());
        for (const Json &row : rows) lookups.push_back(ClassListStudentModel::fromJson(row).withClass());
        co_return co_await awaitAll(std::move(lookups));
    } catch (const std::exception &e) {
        printDiagnostic(e.what());
        // A failed query or look-up is only printed, so the caller gets no reason for the failure.
        co_return std::nullopt;
    }
}

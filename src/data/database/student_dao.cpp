/*
 * Reads and writes the `students` table through the process-wide DatabaseHelper. The column list
 * below becomes the table's schema, and createTable builds the CREATE TABLE from it.
 * insertStudents hands whole batches to the shared batch insert. getStudentByUserId queries by
 * user id and skips rows whose `deleted_at` is set. Both coroutines rewrap any std::exception with
 * a message naming what failed.
 */
#include "data/database/student_dao.h"

#include "data/database/batch_insert.h"
#include "data/database/database_helper.h"
#include "platform/exception.h"

namespace {
// The order of these entries is the column order of the generated CREATE TABLE.
constexpr Column columns[] = {
    {"id", "INTEGER PRIMARY KEY"},
    {"user_id", "INTEGER"},
    {"prefix", "TEXT"},
    {"suffix", "TEXT"},
    {"first_name", "TEXT"},
    {"middle_name", "TEXT"},
    {"last_name", "TEXT"},
    {"user_code", "TEXT"},
    {"created_by", "INTEGER"},
    {"created_at", "TEXT"},
    {"updated_by", "INTEGER"},
    {"updated_at", "TEXT"},
    {"deleted_by", "INTEGER"},
    {"deleted_at", "TEXT"},
};
}  // namespace

const TableSchema StudentDao::schema{"students", columns};

StudentDao &StudentDao::instance() {
    static StudentDao dao;
    return dao;
}

StudentDao::StudentDao() : databaseHelper_(DatabaseHelper::instance()) {}

QCoro::Task<> StudentDao::insertStudents(RecordSource<StudentModel> records) {
    try {
        co_await insertRecords(databaseHelper_, schema.table, ConflictPolicy::replace, std::move(records));
    } catch (const std::exception &e) {
        throw Exception::wrap("Failed to insert Students: ", e);
    }
}

QCoro::Task<StudentModel> StudentDao::getStudentByUserId(std::int64_t userId) {
    // The connection is awaited outside the try, so a failure to obtain it reaches the caller
    // without the user id in its message.
    auto database = co_await databaseHelper_.database();
    try {
        const auto rows =
            co_await database->query("SELECT * FROM students WHERE user_id = ? AND deleted_at IS NULL LIMIT 1", {userId});
        // An empty result is thrown here so that the catch below reports it with the user id, just
        // as it reports a row that fails to convert. With LIMIT 1, whichever live row comes first
        // is used when several share the user id.
        if (rows.empty()) throw Exception("no students row matches");
        co_return StudentModel::fromJson(rows.front());
    } catch (const std::exception &e) {
        throw Exception::wrap("No Student found for user_id " + std::to_string(userId) + ": ", e);
    }
}

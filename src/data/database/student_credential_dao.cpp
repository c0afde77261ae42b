/*
 * Stores the server's student credential records in `student_credentials` through the shared batch
 * insert, under the replace conflict policy. A failure from the source or the database is rethrown
 * wrapped in Exception.
 */
#include "data/database/student_credential_dao.h"

#include "data/database/batch_insert.h"
#include "data/database/database_helper.h"
#include "platform/exception.h"

namespace {
// Only id is a key; student_id and the other ids are plain integers with no constraint, so the
// table can hold several rows for one student.
constexpr Column columns[] = {
    {"id", "INTEGER PRIMARY KEY"},
    {"student_id", "INTEGER"},
    {"school_year_id", "INTEGER"},
    {"educational_level_id", "INTEGER"},
    {"department_id", "INTEGER"},
    {"course_id", "INTEGER"},
    {"year_level_id", "INTEGER"},
    {"student_section_id", "INTEGER"},
    {"is_active", "INTEGER"},
    {"created_by", "INTEGER"},
    {"created_at", "TEXT"},
    {"updated_by", "INTEGER"},
    {"updated_at", "TEXT"},
    {"deleted_by", "INTEGER"},
    {"deleted_at", "TEXT"},
};
}  // namespace

const TableSchema StudentCredentialDao::schema{"student_credentials", columns};

StudentCredentialDao &StudentCredentialDao::instance() {
    static StudentCredentialDao dao;
    return dao;
}

StudentCredentialDao::StudentCredentialDao() : databaseHelper_(DatabaseHelper::instance()) {}

QCoro::Task<> StudentCredentialDao::insertStudentCredentials(RecordSource<StudentCredentialModel> records) {
    try {
        co_await insertRecords(databaseHelper_, schema.table, ConflictPolicy::replace, std::move(records));
    } catch (const std::exception &e) {
        throw Exception::wrap("", e);
    }
}

#include "data/database/class_list_student_dao.h"

#include "data/database/batch_insert.h"
#include "data/database/database_helper.h"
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

QCoro::Task<> ClassListStudentsDao::insertClassListStudents(std::vector<ClassListStudentModel> records) {
    co_await insertRows(databaseHelper_, schema.table, ConflictPolicy::replace, rowsOf(records));
}

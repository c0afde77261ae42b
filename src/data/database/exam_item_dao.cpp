#include "data/database/exam_item_dao.h"

#include "data/database/database_helper.h"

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

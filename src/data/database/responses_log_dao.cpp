#include "data/database/responses_log_dao.h"

#include "data/database/database_helper.h"

namespace {
constexpr Column columns[] = {
    {"id", "INTEGER PRIMARY KEY"},
    {"user_id", "INTEGER"},
    {"classlist_id", "INTEGER"},
    {"exam_id", "INTEGER"},
    {"exam_item_id", "INTEGER"},
    {"permit_number", "INTEGER"},
    {"responses", "TEXT"},
};
}  // namespace

const TableSchema ResponsesLogDao::schema{"responses_log", columns};

ResponsesLogDao &ResponsesLogDao::instance() {
    static ResponsesLogDao dao;
    return dao;
}

ResponsesLogDao::ResponsesLogDao() : databaseHelper_(DatabaseHelper::instance()) {}

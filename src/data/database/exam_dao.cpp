#include "data/database/exam_dao.h"

#include "data/database/database_helper.h"
#include "platform/diagnostics.h"
#include "platform/sqlite_connection.h"

namespace {
constexpr Column columns[] = {
    {"id", "INTEGER PRIMARY KEY"},
    {"classlist_id", "INTEGER"},
    {"school_year_id", "INTEGER"},
    {"term", "TEXT"},
    {"start_date_time", "TEXT"},
    {"end_date_time", "TEXT"},
    {"time_limit", "INTEGER"},
    {"minutes_used", "INTEGER"},
    {"score", "INTEGER"},
    {"time_limit_extension", "INTEGER"},
    {"extension_password", "TEXT"},
    {"exam_password", "TEXT"},
    {"reopen_password", "TEXT"},
    {"exam_status_id", "INTEGER"},
    {"transmission_status_id", "INTEGER"},
    {"created_by", "INTEGER"},
    {"created_at", "TEXT"},
    {"updated_by", "INTEGER"},
    {"updated_at", "TEXT"},
    {"deleted_by", "INTEGER"},
    {"deleted_at", "TEXT"},
};

void addColumnIfMissing(SqliteConnection &connection, const std::string &column, const std::string &statement) {
    try {
        for (const Json &row : connection.query("PRAGMA table_info(exams)")) {
            if (row.value("name", Json()) == column) return;
        }
        connection.execute(statement);
    } catch (const std::exception &e) {
        printDiagnostic(e.what());
    }
}
}  // namespace

const TableSchema ExamDao::schema{"exams", columns};

ExamDao &ExamDao::instance() {
    static ExamDao dao;
    return dao;
}

ExamDao::ExamDao() : databaseHelper_(DatabaseHelper::instance()) {}

void ExamDao::addMinutesRemaining(SqliteConnection &connection) const {
    addColumnIfMissing(connection, "minutes_used",
                       "          ALTER TABLE exams\n          ADD COLUMN minutes_used INT;\n        ");
}

void ExamDao::addReopenPassword(SqliteConnection &connection) const {
    addColumnIfMissing(connection, "reopen_password",
                       "          ALTER TABLE exams\n          ADD COLUMN reopen_password TEXT;\n        ");
}

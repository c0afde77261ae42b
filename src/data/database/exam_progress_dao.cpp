/*
 * Keeps each student's own state of each exam in `exam_progress`, apart from the server's `exams`
 * rows. moveStateFromExamRows seeds the table from an older file. It combines logged answers, the
 * pending and accepted lists, and the old exams columns. getProgress reads one row, or a blank
 * one, and says whether answers are logged. The four setters all go through write, which upserts a
 * single column and only does so when the exam is stored.
 */
#include "data/database/exam_progress_dao.h"

#include "data/database/database_helper.h"
#include "data/models/json_fields.h"
#include "platform/diagnostics.h"
#include "platform/sqlite_connection.h"

#include <map>

namespace {
constexpr Column columns[] = {
    {"exam_id", "INTEGER"},
    {"user_id", "INTEGER"},
    {"exam_status_id", "INTEGER"},
    {"transmission_status_id", "INTEGER"},
    {"minutes_used", "INTEGER"},
    {"end_date_time", "TEXT"},
};

// The stored status id of a taken exam; it both marks progress rows and picks the old exams rows
// that still held a student's state.
constexpr std::int64_t examTaken = 1;

// Each distinct exam and student pair with at least one logged answer; a null exam or user is
// skipped, and a failed query gives an empty list instead of an error.
std::vector<ExamOfStudent> studentsWithLoggedAnswers(SqliteConnection &connection) {
    std::vector<ExamOfStudent> found;
    try {
        for (const Json &row : connection.query("SELECT DISTINCT exam_id, user_id FROM responses_log "
                                                "WHERE exam_id IS NOT NULL AND user_id IS NOT NULL")) {
            found.push_back({row["exam_id"].get<std::int64_t>(), row["user_id"].get<std::int64_t>()});
        }
    } catch (const std::exception &e) {
        // A file old enough to lack the table has no answers to show.
        printDiagnostic(std::string("Reading the logged answers for the exams' progress failed: ") + e.what());
    }
    return found;
}
}  // namespace

const TableSchema ExamProgressDao::schema{"exam_progress", columns};

ExamProgressDao &ExamProgressDao::instance() {
    static ExamProgressDao dao;
    return dao;
}

ExamProgressDao::ExamProgressDao() : databaseHelper_(DatabaseHelper::instance()) {}

void ExamProgressDao::createTable(SqliteConnection &connection) const {
    schema.create(connection);
    connection.execute("CREATE UNIQUE INDEX exam_progress_of_student ON exam_progress (exam_id, user_id)");
}

void ExamProgressDao::moveStateFromExamRows(SqliteConnection &connection, const std::vector<ExamOfStudent> &pending,
                                            const std::vector<ExamOfStudent> &accepted) const {
    // Keyed by exam and student, so a pair named by several sources gets one row.
    std::map<ExamOfStudent, ExamProgressModel> progress;
    // Makes the pair's row on first use and marks it taken, so every pair with a receipt or a
    // pending send also counts as taken.
    const auto taken = [&progress](ExamOfStudent key) -> ExamProgressModel & {
        ExamProgressModel &row = progress[key];
        row.exam_id = key.examId;
        row.user_id = key.userId;
        row.exam_status_id = examTaken;
        return row;
    };
    for (const ExamOfStudent &key : studentsWithLoggedAnswers(connection)) taken(key);
    for (const ExamOfStudent &key : accepted) taken(key).transmission_status_id = storedValue(TransmissionStatus::submitted);
    // Runs after the accepted loop, so a pair in both lists ends up pending: (7, 3) in each is
    // stored as pending.
    for (const ExamOfStudent &key : pending) taken(key).transmission_status_id = storedValue(TransmissionStatus::pending);

    std::map<std::int64_t, ExamProgressModel *> onlyStudent;  // null where several students worked on the exam
    // With students 3 and 4 on exam 7, exam 7 maps to null; with only student 3 on exam 8, exam 8
    // maps to that row. The pointers stay valid because `progress` gains no entries after this.
    for (auto &[key, row] : progress) {
        const auto [at, first] = onlyStudent.try_emplace(key.examId, &row);
        if (!first) at->second = nullptr;
    }
    try {
        for (const Json &exam : connection.query(
                 "SELECT id, minutes_used, end_date_time FROM exams WHERE exam_status_id = ?", {examTaken})) {
            const auto found = onlyStudent.find(exam["id"].get<std::int64_t>());
            // An exam with several students, or with none, hands on no end or minutes.
            if (found == onlyStudent.end() || !found->second) continue;
            found->second->minutes_used = json_fields::optionalInteger(exam, "minutes_used");
            found->second->end_date_time = json_fields::optionalText(exam, "end_date_time");
        }
    } catch (const std::exception &e) {
        // A file old enough to lack these columns kept no state to hand on.
        printDiagnostic(std::string("Reading the exams' stored state failed: ") + e.what());
    }

    // One prepared statement is reused for every row; a failed insert is not caught here and
    // reaches the caller.
    auto insert = connection.statement("INSERT INTO exam_progress (exam_id, user_id, exam_status_id, "
                                       "transmission_status_id, minutes_used, end_date_time) VALUES (?, ?, ?, ?, ?, ?)");
    for (const auto &[key, row] : progress) {
        using json_fields::jsonValue;
        insert.execute(Json::array({row.exam_id, row.user_id, jsonValue(row.exam_status_id),
                                    jsonValue(row.transmission_status_id), jsonValue(row.minutes_used),
                                    jsonValue(row.end_date_time)}));
    }
}

QCoro::Task<ExamProgressModel> ExamProgressDao::getProgress(std::int64_t examId, std::int64_t userId) {
    auto database = co_await databaseHelper_.database();
    // Both queries run in one call on the database worker, and the same key is bound to each.
    co_return co_await database->run<ExamProgressModel>([examId, userId](SqliteConnection &connection) {
        const std::vector<Json> key{examId, userId};
        const auto rows = connection.query("SELECT * FROM exam_progress WHERE exam_id = ? AND user_id = ?", key);
        ExamProgressModel progress;
        // With no row yet, the record carries only the key and leaves its other fields at their
        // defaults.
        if (rows.empty()) {
            progress.exam_id = examId;
            progress.user_id = userId;
        } else {
            progress = ExamProgressModel::fromJson(rows.front());
        }
        progress.answers_logged =
            !connection.query("SELECT 1 FROM responses_log WHERE exam_id = ? AND user_id = ? LIMIT 1", key).empty();
        return progress;
    });
}

// `column` is one of this table's own column names, never outside text.
QCoro::Task<bool> ExamProgressDao::write(std::string column, Json value, std::int64_t examId, std::int64_t userId) {
    try {
        // The SELECT yields a row only when the exam is stored, so a missing exam inserts nothing
        // and a count of zero gives false. On a conflict only `column` takes the new value and the
        // other columns keep theirs: updateExamStatus(7, 3) on an existing row changes
        // exam_status_id alone.
        auto database = co_await databaseHelper_.database();
        // The WHERE clause is also what lets SQLite read the upsert after a SELECT.
        co_return co_await database->execute("INSERT INTO exam_progress (exam_id, user_id, " + column +
                                                 ") SELECT ?, ?, ? WHERE EXISTS (SELECT 1 FROM exams WHERE id = ?) "
                                                 "ON CONFLICT (exam_id, user_id) DO UPDATE SET " + column +
                                                 " = excluded." + column,
                                             {examId, userId, std::move(value), examId}) > 0;
    } catch (const std::exception &e) {
        // Every failure, including getting the database, comes back as false.
        printDiagnostic(e.what());
        co_return false;
    }
}

QCoro::Task<bool> ExamProgressDao::updateExamStatus(std::int64_t examId, std::int64_t userId) {
    return write("exam_status_id", examTaken, examId, userId);
}

QCoro::Task<bool> ExamProgressDao::updateTransmissionStatus(std::int64_t examId, std::int64_t userId,
                                                            TransmissionStatus status) {
    return write("transmission_status_id", storedValue(status), examId, userId);
}

QCoro::Task<bool> ExamProgressDao::saveMinutesUsed(std::int64_t examId, std::int64_t userId, std::int64_t minutes) {
    return write("minutes_used", minutes, examId, userId);
}

QCoro::Task<bool> ExamProgressDao::extendExam(std::int64_t examId, std::int64_t userId, std::string newEnd) {
    return write("end_date_time", std::move(newEnd), examId, userId);
}

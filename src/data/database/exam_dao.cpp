#include "data/database/exam_dao.h"

#include "data/database/batch_insert.h"
#include "data/database/database_helper.h"
#include "platform/await_all.h"
#include "platform/background.h"
#include "platform/bcrypt.h"
#include "platform/exception.h"
#include "platform/settings.h"
#include "platform/diagnostics.h"
#include "platform/sqlite_connection.h"

#include <algorithm>
#include <iterator>
#include <set>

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

QCoro::Task<> ExamDao::insertExams(const std::vector<ExamModel> &records, std::function<void(int, int)> progress) {
    try {
        auto database = co_await databaseHelper_.database();
        std::set<std::int64_t> stored;
        for (const Json &row : co_await database->query("SELECT id FROM exams")) stored.insert(row["id"].get<std::int64_t>());

        // Only exams seen for the first time are written (a stored exam stays as it is);
        // their passwords are hashed together on every core. Copied off the window's
        // thread: a large school's new exams take longer than a frame to copy.
        std::vector<ExamModel> fresh = co_await runInBackground([&records, &stored] {
            std::vector<ExamModel> unseen;
            std::copy_if(records.begin(), records.end(), std::back_inserter(unseen),
                         [&stored](const ExamModel &exam) { return !stored.contains(exam.id); });
            return unseen;
        });
        std::vector<std::optional<std::string> *> fields;
        for (ExamModel &exam : fresh) {
            for (auto *field : {&exam.exam_password, &exam.reopen_password, &exam.extension_password}) {
                if (field->has_value()) fields.push_back(field);
            }
        }
        std::vector<std::string> passwords;
        passwords.reserve(fields.size());
        for (auto *field : fields) passwords.push_back(**field);
        const int total = static_cast<int>(passwords.size());
        const auto &settings = Settings::current();
        const int cost = std::holds_alternative<Settings>(settings) ? std::get<Settings>(settings).bcryptCost
                                                                    : Settings().bcryptCost;
        if (progress && total > 0) progress(0, total);
        const auto hashes = co_await bcrypt::hashAllAsync(std::move(passwords), cost, [progress, total](int done) {
            if (progress) progress(done, total);
        });
        for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = hashes[i];

        co_await insertRecords(databaseHelper_, schema.table, ConflictPolicy::ignore, RecordSource<ExamModel>(fresh));
    } catch (const std::exception &e) {
        throw Exception::wrap("", e);
    }
}

namespace {
QCoro::Task<ExamModel> withItemsAndClass(ExamModel exam, std::int64_t userId) {
    exam = co_await exam.withExamItemsAndResponses(userId);
    co_return co_await exam.withClassList();
}
}  // namespace

QCoro::Task<std::optional<std::vector<ExamModel>>> ExamDao::getExams(std::int64_t classListId, std::int64_t userId) {
    auto database = co_await databaseHelper_.database();
    try {
        const auto rows = co_await database->query(
            "SELECT * FROM exams WHERE classlist_id = ? AND deleted_at IS NULL ORDER BY classlist_id ASC", {classListId});
        // Every exam's reads are started before any is awaited.
        std::vector<QCoro::Task<ExamModel>> reads;
        reads.reserve(rows.size());
        for (const Json &row : rows) reads.push_back(withItemsAndClass(ExamModel::fromJson(row), userId));
        co_return co_await awaitAll(std::move(reads));
    } catch (const std::exception &e) {
        printDiagnostic(e.what());
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<ExamModel>> ExamDao::getExamWithResponses(std::int64_t examId, std::int64_t userId) {
    auto database = co_await databaseHelper_.database();
    try {
        const auto rows = co_await database->query("SELECT * FROM exams WHERE id = ? AND deleted_at IS NULL", {examId});
        if (rows.empty()) throw Exception("no exam " + std::to_string(examId));
        co_return co_await ExamModel::fromJson(rows.front()).withExamItemsAndResponses(userId);
    } catch (const std::exception &e) {
        printDiagnostic(e.what());
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<ExamModel>> ExamDao::getExam(std::int64_t examId) {
    try {
        auto database = co_await databaseHelper_.database();
        const auto rows =
            co_await database->query("SELECT * FROM exams WHERE id = ? AND deleted_at IS NULL LIMIT 1", {examId});
        if (rows.empty()) co_return std::nullopt;
        co_return ExamModel::fromJson(rows.front());
    } catch (const std::exception &e) {
        printDiagnostic(e.what());
        co_return std::nullopt;
    }
}

// `column` is one of this class's own column names, never outside text.
QCoro::Task<bool> ExamDao::updateColumn(std::string column, Json value, std::int64_t examId) {
    try {
        auto database = co_await databaseHelper_.database();
        co_return co_await database->execute("UPDATE exams SET " + column + " = ? WHERE id = ?", {value, examId}) > 0;
    } catch (const std::exception &e) {
        printDiagnostic(e.what());
        co_return false;
    }
}

QCoro::Task<bool> ExamDao::updateExamStatus(std::int64_t examId) { return updateColumn("exam_status_id", 1, examId); }

QCoro::Task<bool> ExamDao::updateTransmissionStatus(std::int64_t examId, TransmissionStatus status) {
    return updateColumn("transmission_status_id", storedValue(status), examId);
}

QCoro::Task<bool> ExamDao::saveMinutesUsed(std::int64_t examId, std::int64_t minutes) {
    return updateColumn("minutes_used", minutes, examId);
}

QCoro::Task<bool> ExamDao::extendExam(std::int64_t examId, std::string newEnd) {
    return updateColumn("end_date_time", std::move(newEnd), examId);
}

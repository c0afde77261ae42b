/*
 * Stores and reads the exams table. insertExams compares the server's exams with the stored rows
 * on a background task and bcrypt-hashes the passwords of only the new or changed ones. It then
 * writes them in one replacing batch and reports the hashing progress. The readers skip rows that
 * have a deleted_at and fill in each exam step by step: its items and the user's responses, its
 * class list, then the user's progress. The two column additions run from the database upgrade and
 * do nothing when the column already exists.
 */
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
#include "data/models/json_fields.h"

#include <unordered_map>
#include <unordered_set>

using json_fields::integerOrZero;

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

// Whether the server's record of a stored exam differs from the stored row in any
// field but the passwords, which are stored hashed and cannot be compared. A server
// that changes a password also stamps `updated_at`.
bool serverRecordChanged(const Json &stored, const ExamModel &exam) {
    // Each column the model would write is checked, so a stored column the model lacks never
    // counts as a change, while a column missing from the stored row always does.
    const Json sent = exam.toJson();
    for (const auto &[column, value] : sent.items()) {
        if (column == "exam_password" || column == "reopen_password" || column == "extension_password") continue;
        const auto found = stored.find(column);
        if (found == stored.end() || *found != value) return true;
    }
    return false;
}

void addColumnIfMissing(SqliteConnection &connection, const std::string &column, const std::string &statement) {
    try {
        for (const Json &row : connection.query("PRAGMA table_info(exams)")) {
            if (row.value("name", Json()) == column) return;
        }
        connection.execute(statement);
    } catch (const std::exception &e) {
        // A failed check or ALTER is only printed, so the upgrade carries on without that column.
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

// Adds minutes_used for databases older than version 10, when called from the upgrade.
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
        // Every stored row is read, deleted ones included, so an exam that has a deleted_at is
        // still compared rather than treated as new.
        std::vector<Json> storedRows = co_await database->query("SELECT * FROM exams");

        // Written: exams seen for the first time, and stored exams whose server record
        // changed. An unchanged exam is left as it is and costs no hashing. Chosen off
        // the window's thread: a large school's exams take longer than a frame to compare.
        std::vector<ExamModel> written =
            co_await runInBackground([&records, storedRows = std::move(storedRows)] {
                std::unordered_map<std::int64_t, const Json *> stored;
                for (const Json &row : storedRows) stored.emplace(integerOrZero(row, "id"), &row);
                std::unordered_set<std::int64_t> seen;
                std::vector<ExamModel> chosen;
                for (const ExamModel &exam : records) {
                    if (!seen.insert(exam.id).second) continue;  // the first record of an id stands
                    const auto found = stored.find(exam.id);
                    // For example, if the server sends ids 5 and 7 and 5 is stored unchanged, only
                    // 7 is hashed and written, and row 5 keeps its stored hashes.
                    if (found == stored.end() || serverRecordChanged(*found->second, exam)) chosen.push_back(exam);
                }
                return chosen;
            });
        // The pointers into written's elements are taken only after the vector is complete, so no
        // reallocation can move them before the hashes are stored back.
        std::vector<std::optional<std::string> *> fields;
        for (ExamModel &exam : written) {
            for (auto *field : {&exam.exam_password, &exam.reopen_password, &exam.extension_password}) {
                if (field->has_value()) fields.push_back(field);
            }
        }
        std::vector<std::string> passwords;
        passwords.reserve(fields.size());
        // The plain passwords are copied out in the same order as the pointers, so hash i belongs
        // to field i.
        for (auto *field : fields) passwords.push_back(**field);
        const int total = static_cast<int>(passwords.size());
        const int cost = Settings::currentOrDefaults().bcryptCost;
        // Progress starts at 0 of total only when there is something to hash; with no passwords it
        // is not reported here.
        if (progress && total > 0) progress(0, total);
        const auto hashes = co_await bcrypt::hashAllAsync(std::move(passwords), cost, [progress, total](int done) {
            if (progress) progress(done, total);
        });
        // Each password that is present is replaced by its hash before any row is made from
        // written.
        for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = hashes[i];

        // written stays alive while the insert runs, since the list source reads it in place;
        // unchanged exams are not rewritten.
        co_await insertRecords(databaseHelper_, schema.table, ConflictPolicy::replace, RecordSource<ExamModel>(written));
    } catch (const std::exception &e) {
        // Failures are rethrown wrapped with an empty prefix.
        throw Exception::wrap("", e);
    }
}

namespace {
// The steps run one after another, and each one takes the exam that the previous step returned.
QCoro::Task<ExamModel> withItemsClassAndProgress(ExamModel exam, std::int64_t userId) {
    exam = co_await exam.withExamItemsAndResponses(userId);
    exam = co_await exam.withClassList();
    co_return co_await exam.withProgress(userId);
}
}  // namespace

QCoro::Task<std::optional<std::vector<ExamModel>>> ExamDao::getExams(std::int64_t classListId, std::int64_t userId) {
    // As in the other readers, a failed open is thrown to the caller; only failures of the query
    // or of filling in the exams become nullopt.
    auto database = co_await databaseHelper_.database();
    try {
        const auto rows = co_await database->query(
            "SELECT * FROM exams WHERE classlist_id = ? AND deleted_at IS NULL ORDER BY classlist_id ASC", {classListId});
        // Every exam's reads are started before any is awaited.
        std::vector<QCoro::Task<ExamModel>> reads;
        reads.reserve(rows.size());
        for (const Json &row : rows) reads.push_back(withItemsClassAndProgress(ExamModel::fromJson(row), userId));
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
        // A missing exam is thrown, so the catch below prints it before returning nullopt.
        if (rows.empty()) throw Exception("no exam " + std::to_string(examId));
        // Unlike getExams, this reader does not fill in the class list.
        const ExamModel exam = co_await ExamModel::fromJson(rows.front()).withExamItemsAndResponses(userId);
        co_return co_await exam.withProgress(userId);
    } catch (const std::exception &e) {
        printDiagnostic(e.what());
        co_return std::nullopt;
    }
}

QCoro::Task<std::int64_t> ExamDao::countExams(std::int64_t classListId) {
    auto database = co_await databaseHelper_.database();
    const auto rows = co_await database->query(
        "SELECT COUNT(*) AS count FROM exams WHERE classlist_id = ? AND deleted_at IS NULL", {classListId});
    // COUNT always returns one row, but at(0) and get throw rather than return a default, and
    // nothing here catches them.
    co_return rows.at(0)["count"].get<std::int64_t>();
}

QCoro::Task<std::optional<ExamModel>> ExamDao::getExam(std::int64_t examId) {
    try {
        auto database = co_await databaseHelper_.database();
        const auto rows =
            co_await database->query("SELECT * FROM exams WHERE id = ? AND deleted_at IS NULL LIMIT 1", {examId});
        // A missing exam gives nullopt with no diagnostic, unlike getExamWithResponses.
        if (rows.empty()) co_return std::nullopt;
        co_return ExamModel::fromJson(rows.front());
    } catch (const std::exception &e) {
        printDiagnostic(e.what());
        co_return std::nullopt;
    }
}

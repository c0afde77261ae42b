#pragma once

#include "data/database/table_schema.h"
#include "data/models/exam_model.h"

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class DatabaseHelper;

// Data access for the `exams` table; one instance per process.
class ExamDao {
public:
    static ExamDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // Migrations of files from before these columns existed. A failure is written
    // to the diagnostic output and otherwise ignored, so the open goes on.
    void addMinutesRemaining(SqliteConnection &connection) const;
    void addReopenPassword(SqliteConnection &connection) const;

    // Stores the exams the server sent: a new exam, and a stored exam whose server record
    // changed, take every value the server sent, their passwords as bcrypt hashes (never
    // as sent); an unchanged exam is left as it is. Each student's own state of an exam
    // lives in `exam_progress`, which this never touches.
    // `progress(hashed, total)` follows the hashing.
    QCoro::Task<> insertExams(const std::vector<ExamModel> &records,
                              std::function<void(int hashed, int total)> progress = {});

    // The class's live exams, each with its items (with the student's answers), its
    // class and the student's progress; absent when anything fails (written to the
    // diagnostic output).
    QCoro::Task<std::optional<std::vector<ExamModel>>> getExams(std::int64_t classListId, std::int64_t userId);

    // The live exam with its items, the student's answers and progress; absent when
    // anything fails.
    QCoro::Task<std::optional<ExamModel>> getExamWithResponses(std::int64_t examId, std::int64_t userId);
    // The number of the class's live exams; raises on failure.
    QCoro::Task<std::int64_t> countExams(std::int64_t classListId);
    // The live exam row; absent when there is none or anything fails.
    QCoro::Task<std::optional<ExamModel>> getExam(std::int64_t examId);

private:
    ExamDao();

    DatabaseHelper &databaseHelper_;
};

#pragma once

#include "data/database/table_schema.h"
#include "data/models/exam_model.h"
#include "enums/transmission_status_enum.h"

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

    // Stores the exams the server sent; an exam already stored is left as it is.
    // A new exam's passwords are stored as bcrypt hashes, never as sent.
    // `progress(hashed, total)` follows the hashing.
    QCoro::Task<> insertExams(const std::vector<ExamModel> &records,
                              std::function<void(int hashed, int total)> progress = {});

    // The class's live exams, each with its items (with the student's answers) and its
    // class; absent when anything fails (written to the diagnostic output).
    QCoro::Task<std::optional<std::vector<ExamModel>>> getExams(std::int64_t classListId, std::int64_t userId);

    // The live exam with its items and the student's answers; absent when anything fails.
    QCoro::Task<std::optional<ExamModel>> getExamWithResponses(std::int64_t examId, std::int64_t userId);
    // The live exam row; absent when there is none or anything fails.
    QCoro::Task<std::optional<ExamModel>> getExam(std::int64_t examId);

    // Each update is true when a row changed; a failure is written to the diagnostic
    // output and gives false.
    QCoro::Task<bool> updateExamStatus(std::int64_t examId);
    QCoro::Task<bool> updateTransmissionStatus(std::int64_t examId, TransmissionStatus status);
    QCoro::Task<bool> saveMinutesUsed(std::int64_t examId, std::int64_t minutes);
    QCoro::Task<bool> extendExam(std::int64_t examId, std::string newEnd);

private:
    ExamDao();
    QCoro::Task<bool> updateColumn(std::string column, Json value, std::int64_t examId);

    DatabaseHelper &databaseHelper_;
};

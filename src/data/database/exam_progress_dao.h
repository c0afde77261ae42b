#pragma once

#include "data/database/table_schema.h"
#include "data/models/exam_progress_model.h"
#include "enums/transmission_status_enum.h"
#include "platform/json.h"

#include <QCoroTask>

#include <cstdint>
#include <string>
#include <vector>

class DatabaseHelper;

// Data access for the `exam_progress` table: each student's own state of each
// exam, one row per exam and student. Synchronisation never touches it.
class ExamProgressDao {
public:
    static ExamProgressDao &instance();

    static const TableSchema schema;
    // The table and the index that keeps one row per exam and student.
    void createTable(SqliteConnection &connection) const;

    // For a file whose exams rows held one state for every student: gives each
    // student only what the evidence shows. Logged answers make the exam taken, a
    // receipt submitted, a pending submission pending (a later send the server has
    // not accepted). The end and minutes of a row that exactly one student worked on
    // are that student's; any other row's are dropped, so the server's end holds.
    void moveStateFromExamRows(SqliteConnection &connection, const std::vector<ExamOfStudent> &pending,
                               const std::vector<ExamOfStudent> &accepted) const;

    // The student's row; a student without one gets an empty record. Raises on failure.
    QCoro::Task<ExamProgressModel> getProgress(std::int64_t examId, std::int64_t userId);

    // Each writes the student's row, creating it when needed, and is true when it did;
    // an exam that is not stored gives false, and so does a failure (written to the
    // diagnostic output).
    QCoro::Task<bool> updateExamStatus(std::int64_t examId, std::int64_t userId);
    QCoro::Task<bool> updateTransmissionStatus(std::int64_t examId, std::int64_t userId, TransmissionStatus status);
    QCoro::Task<bool> saveMinutesUsed(std::int64_t examId, std::int64_t userId, std::int64_t minutes);
    QCoro::Task<bool> extendExam(std::int64_t examId, std::int64_t userId, std::string newEnd);

private:
    ExamProgressDao();
    QCoro::Task<bool> write(std::string column, Json value, std::int64_t examId, std::int64_t userId);

    DatabaseHelper &databaseHelper_;
};

#pragma once

#include "data/models/exam_progress_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// Evidence of a submission the school's server accepted. The code a student reads
// out is the first twelve hexadecimal digits of the SHA-256 of the exact request
// body, which the school's server logs with each submission it accepts.
struct SubmissionReceipt {
    std::int64_t examId = 0;
    std::int64_t userId = 0;
    QString examName;
    QDateTime acceptedAt;
    int answered = 0;   // questions with an answer
    int questions = 0;  // answer records sent
    std::string sha256; // lower-case hexadecimal

    // "3F2A-91C0-77BE".
    QString code() const;
};

// receipts.jsonl beside the database folder, private to the account: one JSON
// object per accepted submission (exam id, user id, time, answers, full hash).
class SubmissionReceipts {
public:
    static constexpr const char *fileName = "receipts.jsonl";

    static SubmissionReceipts &instance();

    // Appends `receipt` off the window's thread; raises when it cannot be written.
    QCoro::Task<> append(SubmissionReceipt receipt);
    // The exam and student of every receipt in the file at `path`, read on the calling
    // thread (the database's upgrade). A line that cannot be read is skipped.
    static std::vector<ExamOfStudent> accepted(const std::string &path);

private:
    SubmissionReceipts() = default;
};

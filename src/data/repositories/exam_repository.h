#pragma once

#include "data/api/exams_api.h"
#include "data/database/exam_dao.h"
#include "data/database/exam_progress_dao.h"
#include "data/models/response_records.h"
#include "data/repositories/fetch_and_store.h"

#include <functional>

class ExamRepository {
public:
    // What a failed fetch or store of this table is reported with, before the failure itself.
    static constexpr const char *failurePrefix = "Failed to fetch exams: ";

    ExamRepository() : examDao_(ExamDao::instance()), examProgressDao_(ExamProgressDao::instance()) {}

    // `progress(hashed, total)` follows the hashing of new exams' passwords. Read whole:
    // the new exams' passwords are hashed together before they are written.
    QCoro::Task<> fetchAndStoreExamsLocally(std::function<void(int, int)> progress = {}) {
        return fetchAndStore<ExamModel>(
            failurePrefix, [this] { return examsApi_.fetchExams(); },
            [this, progress](const std::vector<ExamModel> &records) { return examDao_.insertExams(records, progress); });
    }

    // The class's exams for the student; raises "Failed to get exams: " + the reason.
    QCoro::Task<std::vector<ExamModel>> getExams(std::int64_t classListId, std::int64_t userId);

    // The exam with its items and the student's answers; raises
    // "Failed to get exam with responses: " + the reason.
    QCoro::Task<ExamModel> getExamWithResponses(std::int64_t examId, std::int64_t userId);

    // The answer records of every item of an exam read with its responses, in the
    // items' order. Raises when an item has none, and when none of the student's
    // answers to the exam is logged: the records would then be nobody's answers.
    static ResponseRecords answersOf(const ExamModel &exam);

    // The signed-in student's own state of an exam. These never raise: a failure is
    // written to the diagnostic output and gives false.
    QCoro::Task<bool> updateExamStatus(std::int64_t examId, std::int64_t userId) {
        return examProgressDao_.updateExamStatus(examId, userId);
    }
    QCoro::Task<bool> updateTransmissionStatus(std::int64_t examId, std::int64_t userId, TransmissionStatus status) {
        return examProgressDao_.updateTransmissionStatus(examId, userId, status);
    }
    // Records that the server accepted the student's answers. The server has them either
    // way, so a failure here is only written to the diagnostic output: the card then
    // offers "Resubmit", and a second copy is the worst that can follow.
    QCoro::Task<> markSubmitted(std::int64_t examId, std::int64_t userId);
    QCoro::Task<bool> saveMinutesUsed(std::int64_t examId, std::int64_t userId, std::int64_t minutes) {
        return examProgressDao_.saveMinutesUsed(examId, userId, minutes);
    }
    QCoro::Task<std::optional<ExamModel>> getExam(std::int64_t examId) { return examDao_.getExam(examId); }
    // Moves the student's end of the exam `minutes` later.
    QCoro::Task<bool> extendExam(std::int64_t examId, std::int64_t userId, std::int64_t minutes);

private:
    ExamDao &examDao_;
    ExamProgressDao &examProgressDao_;
    ExamsApi examsApi_;
};

/*
 * Reads exams and the student's progress on them, and updates that progress through the exam and
 * progress DAOs. Reads that come back absent are turned into errors with a prefix. The progress
 * updates report failures through diagnostics and a false or empty result.
 */
#include "data/repositories/exam_repository.h"

#include "data/repositories/required_result.h"
#include "platform/date_time.h"
#include "platform/diagnostics.h"
#include "platform/exception.h"

QCoro::Task<std::vector<ExamModel>> ExamRepository::getExams(std::int64_t classListId, std::int64_t userId) {
    try {
        // An absent result from the DAO becomes an Exception, which is then wrapped with the
        // prefix.
        co_return requiredResult(co_await examDao_.getExams(classListId, userId));
    } catch (const std::exception &e) {
        throw Exception::wrap("Failed to get exams: ", e);
    }
}

QCoro::Task<ExamModel> ExamRepository::getExamWithResponses(std::int64_t examId, std::int64_t userId) {
    try {
        co_return requiredResult(co_await examDao_.getExamWithResponses(examId, userId));
    } catch (const std::exception &e) {
        throw Exception::wrap("Failed to get exam with responses: ", e);
    }
}

ResponseRecords ExamRepository::answersOf(const ExamModel &exam) {
    // Without a logged answer of this user, the items' records are not the student's, so nothing
    // is returned.
    if (!exam.progress.answers_logged) {
        throw Exception("no answer of user " + std::to_string(exam.progress.user_id) + " to exam " +
                        std::to_string(exam.id) + " is saved");
    }
    ResponseRecords answers;
    for (const ExamItemModel &item : exam.exam_items) {
        if (!item.response_log) throw Exception("exam item " + std::to_string(item.id) + " has no answer record");
        // The pointer itself is shared, not copied, so later edits to the form reach these
        // records.
        answers.push_back(item.response_log);
    }
    return answers;
}

QCoro::Task<> ExamRepository::markSubmitted(std::int64_t examId, std::int64_t userId) {
    // A false result is only written to the diagnostic output; the caller gets no error.
    if (!co_await examProgressDao_.updateTransmissionStatus(examId, userId, TransmissionStatus::submitted)) {
        printDiagnostic("The server accepted exam " + std::to_string(examId) + " of user " + std::to_string(userId) +
                        " but its submitted status could not be stored");
    }
}

QCoro::Task<bool> ExamRepository::extendExam(std::int64_t examId, std::int64_t userId, std::int64_t minutes) {
    // The exam must be stored locally before its end can be read.
    const auto stored = co_await examDao_.getExam(examId);
    if (!stored) {
        printDiagnostic("Cannot extend exam " + std::to_string(examId) + ": it is not stored");
        co_return false;
    }
    std::optional<QDateTime> end;
    try {
        // withProgress or studentEnd may throw, for example when the progress row cannot be read;
        // that is reported and gives false.
        end = (co_await stored->withProgress(userId)).studentEnd();
    } catch (const std::exception &e) {
        printDiagnostic("Cannot extend exam " + std::to_string(examId) + ": " + e.what());
        co_return false;
    }
    if (!end) {
        printDiagnostic("Cannot extend exam " + std::to_string(examId) + ": its end time cannot be read");
        co_return false;
    }
    // Extended past its end (a reopen after the window closed), the exam's new end is
    // counted from now, so that a restart counts down to the time that was granted.
    const QDateTime from = std::max(*end, Clock::now());
    // The minutes are converted to seconds, and the new end is stored in local date-time text
    // form.
    co_return co_await examProgressDao_.extendExam(examId, userId, formatLocalDateTime(from.addSecs(minutes * 60)));
}

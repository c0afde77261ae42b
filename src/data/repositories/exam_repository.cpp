#include "data/repositories/exam_repository.h"

#include "data/repositories/required_result.h"
#include "platform/date_time.h"
#include "platform/diagnostics.h"

QCoro::Task<std::vector<ExamModel>> ExamRepository::getExams(std::int64_t classListId, std::int64_t userId) {
    try {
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

QCoro::Task<bool> ExamRepository::extendExam(std::int64_t examId, std::int64_t minutes) {
    const auto stored = co_await examDao_.getExam(examId);
    if (!stored) {
        printDiagnostic("Cannot extend exam " + std::to_string(examId) + ": it is not stored");
        co_return false;
    }
    const auto end = parseDateTime(stored->end_date_time.value_or(""));
    if (!end) {
        printDiagnostic("Cannot extend exam " + std::to_string(examId) + ": its end time cannot be read");
        co_return false;
    }
    co_return co_await examDao_.extendExam(examId, formatLocalDateTime(end->addSecs(minutes * 60)));
}

#include "data/repositories/exam_repository.h"

#include "data/repositories/required_result.h"

QCoro::Task<std::vector<ExamModel>> ExamRepository::getExams(std::int64_t classListId, std::int64_t userId) {
    try {
        co_return requiredResult(co_await examDao_.getExams(classListId, userId));
    } catch (const std::exception &e) {
        throw Exception::wrap("Failed to get exams: ", e);
    }
}

#include "data/repositories/exam_item_repository.h"

#include "platform/diagnostics.h"

QCoro::Task<bool> ExamItemRepository::saveResponses(ResponseRecords responses, std::int64_t userId) {
    try {
        co_await responsesLogDao_.insertResponses(snapshotOf(responses), userId);
        co_return true;
    } catch (const std::exception &e) {
        printDiagnostic(e.what());
        co_return false;
    }
}

QCoro::Task<bool> ExamItemRepository::submitResponses(ResponseRecords responses) {
    co_return co_await examsApi_.sendSubmission(snapshotOf(responses)) == TransmissionStatus::submitted;
}

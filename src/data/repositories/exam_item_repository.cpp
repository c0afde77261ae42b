/*
 * Stores and submits a student's exam answers. Both work on a snapshot of the shared records,
 * taken when the call runs.
 */
#include "data/repositories/exam_item_repository.h"

#include "platform/diagnostics.h"

#include <QCryptographicHash>

QCoro::Task<bool> ExamItemRepository::saveResponses(ResponseRecords responses, std::int64_t userId) {
    try {
        // Any exception from storing, including from the snapshot, is caught below.
        co_await responsesLogDao_.insertResponses(snapshotOf(responses), userId);
        co_return true;
    } catch (const std::exception &e) {
        printDiagnostic(e.what());
        co_return false;
    }
}

QCoro::Task<std::optional<std::string>> ExamItemRepository::submitResponses(ResponseRecords responses) {
    const auto answers = snapshotOf(responses);
    QByteArray body = ExamsApi::submissionBody(answers);
    // The hash is taken before `body` is moved into the send, so it covers exactly the bytes
    // handed over.
    const std::string sha256 = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().toStdString();
    if (co_await examsApi_.sendSubmission(std::move(body), ExamsApi::idempotencyKeyOf(answers)) !=
        TransmissionStatus::submitted) {
        co_return std::nullopt;
    }
    co_return sha256;
}

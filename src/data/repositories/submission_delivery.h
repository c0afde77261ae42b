#pragma once

#include "data/local/submission_receipts.h"
#include "data/models/response_records.h"
#include "data/repositories/exam_item_repository.h"
#include "data/repositories/exam_repository.h"

#include <QFuture>
#include <QCoroTask>

#include <cstdint>
#include <map>
#include <optional>

// The one road of answers to the school's server, for the exam form's submission,
// the card's "Resubmit" and the delivery of what is still pending. Before anything
// is sent the exam is stored as pending and listed for later delivery; only once the
// server has accepted the answers is it marked submitted and taken off the list.
// Two sends of one exam never run at once: a later one waits for the earlier.
class SubmissionDelivery {
public:
    enum class Outcome {
        accepted,         // the server answered 200
        statusNotStored,  // the exam row could not be updated: nothing was sent
        notAccepted,      // any other answer, or none: the exam stays pending
    };
    struct Result {
        Outcome outcome;
        std::optional<SubmissionReceipt> receipt;  // when accepted
    };
    struct Report {
        int delivered = 0;
        int waiting = 0;
    };

    static SubmissionDelivery &instance();

    // Sends `answers` as they are now. `markTaken` also records the exam as taken
    // (a submission from the exam form); a resubmission only moves its transmission.
    // Each accepted submission's receipt is also appended to the receipts file.
    QCoro::Task<Result> submit(std::int64_t examId, std::int64_t userId, ResponseRecords answers, bool markTaken);

    // Sends the logged answers of every pending submission again. Never raises.
    QCoro::Task<Report> deliverPending();

private:
    SubmissionDelivery() = default;
    // Waits until no earlier send of `examId` runs; the turn lasts until the promise finishes.
    QCoro::Task<std::shared_ptr<QPromise<void>>> takeTurn(std::int64_t examId);
    QCoro::Task<Result> send(std::int64_t examId, std::int64_t userId, ResponseRecords answers, bool markTaken);
    // Names the exam, and appends the receipt to the receipts file.
    QCoro::Task<SubmissionReceipt> keepReceipt(SubmissionReceipt receipt);

    ExamRepository examRepository_;
    ExamItemRepository examItemRepository_;
    std::map<std::int64_t, QFuture<void>> lastSend_;
};

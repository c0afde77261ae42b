/*
 * Sends an exam's answers to the server through ExamItemRepository, updating the exam's stored
 * status around each send and keeping it on the pending-submissions list until the server accepts
 * it. Both submit and deliverPending take a per-exam turn from takeTurn before calling send, so
 * sends of one exam run one after another. The Turn guard finishes that turn on every exit,
 * exceptions included. Inside each turn, deliverPending reads the pending list again, so an entry
 * already delivered while it waited is counted without being sent twice.
 */
#include "data/repositories/submission_delivery.h"

#include "data/local/pending_submissions.h"
#include "platform/date_time.h"
#include "platform/diagnostics.h"

#include <QCoroFuture>
#include <QPromise>

namespace {

// Ends a send's turn however the send leaves.
struct Turn {
    // The promise is shared with lastSend_ through its future; finishing it here is what lets the
    // next waiter in takeTurn resume, even when send throws.
    std::shared_ptr<QPromise<void>> promise;
    ~Turn() { promise->finish(); }
};

}  // namespace

SubmissionDelivery &SubmissionDelivery::instance() {
    static SubmissionDelivery delivery;
    return delivery;
}

QCoro::Task<std::shared_ptr<QPromise<void>>> SubmissionDelivery::takeTurn(std::int64_t examId) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // The new future replaces the exam's entry before any wait, so callers A, B and C of one exam
    // each wait only for the one before: C waits for B, not for A.
    const QFuture<void> before = lastSend_[examId];
    lastSend_[examId] = promise->future();
    if (!before.isFinished()) co_await before;
    co_return promise;
}

QCoro::Task<SubmissionDelivery::Result> SubmissionDelivery::submit(std::int64_t examId, std::int64_t userId,
                                                                    ResponseRecords answers, bool markTaken) {
    // The turn lasts until this coroutine returns, so it covers the whole of send.
    const Turn turn{co_await takeTurn(examId)};
    co_return co_await send(examId, userId, std::move(answers), markTaken);
}

QCoro::Task<SubmissionDelivery::Result> SubmissionDelivery::send(std::int64_t examId, std::int64_t userId,
                                                                 ResponseRecords answers, bool markTaken) {
    // With markTaken false, the || skips updateExamStatus and taken is true. The pending update
    // runs even when the taken update failed, and both run before anything goes over the network.
    const bool taken = !markTaken || co_await examRepository_.updateExamStatus(examId, userId);
    const bool pending =
        co_await examRepository_.updateTransmissionStatus(examId, userId, TransmissionStatus::pending);
    if (!taken || !pending) co_return Result{Outcome::statusNotStored, std::nullopt};
    try {
        co_await PendingSubmissions::instance().add({examId, userId});
    } catch (const std::exception &e) {
        // Sent all the same: the student is there to send it again if it fails.
        printDiagnostic(std::string("Cannot list the submission for later delivery: ") + e.what());
    }
    // Counted as sent: the student may go on typing into these records meanwhile.
    SubmissionReceipt receipt{examId, userId, {}, {}, 0, static_cast<int>(answers.size()), {}};
    // A bool adds as 0 or 1: of 5 records, 2 holding no responses or an empty set, answered ends
    // at 3.
    for (const auto &answer : answers) receipt.answered += answer && answer->responses && !answer->responses->empty();
    auto sha256 = co_await examItemRepository_.submitResponses(std::move(answers));
    // With no digest from submitResponses, the exam stays pending for a later deliverPending.
    if (!sha256) co_return Result{Outcome::notAccepted, std::nullopt};
    receipt.acceptedAt = Clock::now();
    receipt.sha256 = std::move(*sha256);
    // Reached only after the server returned a digest, so an exam is marked submitted only once
    // its answers were accepted.
    co_await examRepository_.markSubmitted(examId, userId);
    try {
        co_await PendingSubmissions::instance().remove({examId, userId});
    } catch (const std::exception &e) {
        printDiagnostic(std::string("Cannot take the delivered submission off the list: ") + e.what());
    }
    co_return Result{Outcome::accepted, co_await keepReceipt(std::move(receipt))};
}

QCoro::Task<SubmissionReceipt> SubmissionDelivery::keepReceipt(SubmissionReceipt receipt) {
    // With no exam found, examName stays unset; a found exam with no term gets an empty name.
    if (const auto exam = co_await examRepository_.getExam(receipt.examId)) {
        receipt.examName = QString::fromStdString(exam->term.value_or(""));
    }
    try {
        co_await SubmissionReceipts::instance().append(receipt);
    } catch (const std::exception &e) {
        printDiagnostic(std::string("Cannot keep the receipt of a submission: ") + e.what());
    }
    co_return receipt;
}

QCoro::Task<SubmissionDelivery::Report> SubmissionDelivery::deliverPending() {
    Report report;
    std::vector<PendingSubmissions::Entry> entries;
    try {
        // If the list cannot be read, the report goes back with both counts at zero.
        entries = co_await PendingSubmissions::instance().entries();
    } catch (const std::exception &e) {
        printDiagnostic(std::string("Cannot read the pending submissions: ") + e.what());
        co_return report;
    }
    for (const auto &entry : entries) {
        const Turn turn{co_await takeTurn(entry.examId)};
        try {
            // Delivered meanwhile (a "Resubmit" pressed while this one waited its turn).
            const auto still = co_await PendingSubmissions::instance().entries();
            if (std::find(still.begin(), still.end(), entry) == still.end()) {
                ++report.delivered;
                continue;
            }
            const ResponseRecords answers =
                ExamRepository::answersOf(co_await examRepository_.getExamWithResponses(entry.examId, entry.userId));
            // markTaken is false here, so only the transmission status moves. The answers are the
            // ones stored in the database, not ones held in memory.
            const bool accepted = (co_await send(entry.examId, entry.userId, answers, false)).outcome == Outcome::accepted;
            ++(accepted ? report.delivered : report.waiting);
        } catch (const std::exception &e) {
            printDiagnostic(std::string("Cannot deliver a pending submission: ") + e.what());
            // An exception is caught per entry, so one failing submission still lets the rest be
            // tried.
            ++report.waiting;
        }
    }
    co_return report;
}

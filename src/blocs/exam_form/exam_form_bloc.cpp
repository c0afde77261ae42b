/*
 * Saves or submits the exam form's answers. Both take the exam id from the first answer record, so
 * an empty list, a null first record or one without exam_id fails. A save writes the answers and
 * then the exam's status, and reports success only when the answer write returned true and nothing
 * threw. A submit hands the answers to SubmissionDelivery and turns every outcome except accepted
 * into a failure with a message.
 */
#include "blocs/exam_form/exam_form_bloc.h"

#include "data/repositories/submission_delivery.h"
#include "platform/exception.h"

namespace {

std::int64_t examIdOf(const ResponseRecords &responses) {
    if (responses.empty() || !responses.front()) throw Exception("there is no answer record to take the exam from");
    if (!responses.front()->exam_id) throw Exception("the first answer record has no exam_id");
    return *responses.front()->exam_id;
}

}  // namespace

ExamFormBloc::ExamFormBloc() : Bloc(ExamFormInitialState{}) {}

QCoro::Task<> ExamFormBloc::handle(ExamFormEvent event) {
    if (auto *e = std::get_if<SaveResponseEvent>(&event)) co_await save(std::move(*e));
    if (auto *e = std::get_if<SubmitResponseEvent>(&event)) co_await submit(std::move(*e));
}

QCoro::Task<> ExamFormBloc::save(SaveResponseEvent event) {
    emit(ExamSavingResponsesState{});
    try {
        const bool ok = co_await examItemRepository_.saveResponses(event.responses, event.userId);
        // This runs after the answer write, even when that write returned false. If examIdOf
        // throws here, the answers are already written but the failed state is still emitted.
        co_await examRepository_.updateExamStatus(examIdOf(event.responses), event.userId);
        if (ok) {
            emit(ExamSavingResponsesSuccessState{});
            co_return;
        }
    } catch (const std::exception &) {
    }
    emit(ExamSavingResponsesFailedState{});
}

QCoro::Task<> ExamFormBloc::submit(SubmitResponseEvent event) {
    emit(ExamSubmittingResponsesState{});
    try {
        const std::int64_t examId = examIdOf(event.responses);
        auto sent = co_await SubmissionDelivery::instance().submit(examId, event.userId, event.responses, true);
        switch (sent.outcome) {
        case SubmissionDelivery::Outcome::statusNotStored:
            throw Exception("Failed To Update Exam Status");
        case SubmissionDelivery::Outcome::notAccepted:
            throw Exception("Failed To Submit you answers. Please Check your internet Connection");
        case SubmissionDelivery::Outcome::accepted:
            emit(ExamSubmittingResponsesSuccessState{std::move(*sent.receipt)});
        }
    } catch (const std::exception &e) {
        emit(ExamSubmittingResponsesFailedState{errorText(e)});
    }
}

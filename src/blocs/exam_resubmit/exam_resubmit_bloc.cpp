/*
 * Resubmits one exam: it reads the exam's logged answers from the local database, hands them to
 * SubmissionDelivery and reports the receipt when they are accepted. A status-not-stored or
 * not-accepted outcome, like any thrown error, becomes a failure state with a message.
 */
#include "blocs/exam_resubmit/exam_resubmit_bloc.h"

#include "data/repositories/submission_delivery.h"
#include "platform/exception.h"

ExamResubmitBloc::ExamResubmitBloc() : Bloc(ExamResubmitInitialState{}) {}

QCoro::Task<> ExamResubmitBloc::handle(ExamResubmitEvent event) {
    const auto resubmit = std::get<ExamResubmit>(event);
    emit(ExamResubmittingState{});
    try {
        // answersOf takes the answer records out of the exam read together with its responses.
        const ResponseRecords responses = ExamRepository::answersOf(
            co_await examRepository_.getExamWithResponses(resubmit.examId, resubmit.userId));
        auto sent = co_await SubmissionDelivery::instance().submit(resubmit.examId, resubmit.userId, responses, false);
        switch (sent.outcome) {
        case SubmissionDelivery::Outcome::statusNotStored:
            throw Exception("Failed To Update Exam Status");
        case SubmissionDelivery::Outcome::notAccepted:
            throw Exception("Failed To Resubmit you answers. Please Check your internet Connection");
        case SubmissionDelivery::Outcome::accepted:
            emit(ExamResubmittingSuccessState{std::move(*sent.receipt)});
        }
    } catch (const std::exception &e) {
        emit(ExamResubmittingFailedState{errorText(e)});
    }
}

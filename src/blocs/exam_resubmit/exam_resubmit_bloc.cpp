#include "blocs/exam_resubmit/exam_resubmit_bloc.h"

#include "platform/exception.h"

ExamResubmitBloc::ExamResubmitBloc() : Bloc(ExamResubmitInitialState{}) {}

QCoro::Task<> ExamResubmitBloc::handle(ExamResubmitEvent event) {
    const auto resubmit = std::get<ExamResubmit>(event);
    emit(ExamResubmittingState{});
    try {
        const ExamModel exam = co_await examRepository_.getExamWithResponses(resubmit.examId, resubmit.userId);
        ResponseRecords responses;
        for (const ExamItemModel &item : exam.exam_items) {
            if (!item.response_log) throw Exception("exam item " + std::to_string(item.id) + " has no answer record");
            responses.push_back(item.response_log);
        }
        // Pending until the server has the answers, as for the first submission.
        if (!co_await examRepository_.updateTransmissionStatus(resubmit.examId, TransmissionStatus::pending)) {
            throw Exception("Failed To Update Exam Status");
        }
        if (!co_await examItemRepository_.submitResponses(responses)) {
            throw Exception("Failed To Resubmit you answers. Please Check your internet Connection");
        }
        co_await examRepository_.markSubmitted(resubmit.examId);
        emit(ExamResubmittingSuccessState{});
    } catch (const std::exception &e) {
        emit(ExamResubmittingFailedState{errorText(e)});
    }
}

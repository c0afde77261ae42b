/*
 * Handles three events. A fetch emits loading, then the class's exams or an error message. A
 * declaration or a reopen compares the typed password with the exam's stored one and either grants
 * access or denies it with a message.
 */
#include "blocs/exam/exam_bloc.h"

#include "platform/diagnostics.h"
#include "platform/exception.h"
#include "platform/password_check.h"

ExamBloc::ExamBloc() : Bloc(ExamInitialState{}) {}

QCoro::Task<> ExamBloc::handle(ExamEvent event) {
    // The variant holds one alternative, so exactly one of these branches runs.
    if (auto *e = std::get_if<FetchExamEvent>(&event)) co_await fetch(*e);
    if (auto *e = std::get_if<ConfirmDeclarationEvent>(&event)) co_await confirmDeclaration(std::move(*e));
    if (auto *e = std::get_if<ReopenExamEvent>(&event)) co_await reopen(std::move(*e));
}

QCoro::Task<> ExamBloc::fetch(FetchExamEvent event) {
    emit(ExamLoadingState{});
    try {
        emit(ExamLoadedState{co_await examRepository_.getExams(event.classListId, event.userId)});
    } catch (const std::exception &e) {
        emit(ExamErrorState{errorText(e)});
    }
}

QCoro::Task<> ExamBloc::confirmDeclaration(ConfirmDeclarationEvent event) {
    if (co_await matchesStoredPassword(event.examPassword, event.exam.exam_password)) {
        // The permit number read by the declaration dialog is passed on; a reopen grants access
        // without one.
        emit(ExamAccessGrantedState{std::move(event.exam), event.permitNumber});
    } else {
        // Wrapping the text in an Exception builds the denial message the same way as the messages
        // of caught errors.
        emit(ExamAccessDeniedState{errorText(Exception("Invalid Exam Password"))});
    }
}

QCoro::Task<> ExamBloc::reopen(ReopenExamEvent event) {
    if (co_await matchesStoredPassword(event.reopenPassword, event.exam.reopen_password)) {
        printDiagnostic("access granted");
        emit(ExamAccessGrantedState{std::move(event.exam), std::nullopt});
    } else {
        printDiagnostic("access denied");
        emit(ExamAccessDeniedState{errorText(Exception("Invalid Exam Reopen Password"))});
    }
}

/*
 * A fetch emits loading, then the student's class list. On any exception it emits an error state
 * with no message, and the exception's text goes only to the diagnostics.
 */
#include "blocs/class_list_student/class_list_student_bloc.h"

#include "platform/diagnostics.h"

ClassListStudentBloc::ClassListStudentBloc()
    : Bloc(ClassListStudentInitialState{}), classListStudentRepository_(ClassListStudentRepository::instance()) {}

QCoro::Task<> ClassListStudentBloc::handle(ClassListStudentEvent event) {
    const auto fetch = std::get<FetchClassListStudentEvent>(event);
    emit(ClassListStudentLoadingState{});
    try {
        emit(ClassListStudentLoadedState{co_await classListStudentRepository_.getStudentClassList(fetch.studentId)});
    } catch (const std::exception &e) {
        printDiagnostic(e.what());
        emit(ClassListStudentErrorState{});
    }
}

/*
 * Declares the bloc that turns a FetchClassListStudentEvent into loading, loaded or error states,
 * using the shared repository instance held by reference.
 */
#pragma once

#include "blocs/class_list_student/class_list_student_event.h"
#include "blocs/class_list_student/class_list_student_state.h"
#include "data/repositories/class_list_student_repository.h"
#include "platform/bloc.h"

// Reads the signed-in student's classes from the local database.
class ClassListStudentBloc : public Bloc<ClassListStudentEvent, ClassListStudentState> {
public:
    ClassListStudentBloc();

protected:
    QCoro::Task<> handle(ClassListStudentEvent event) override;

private:
    ClassListStudentRepository &classListStudentRepository_;
};

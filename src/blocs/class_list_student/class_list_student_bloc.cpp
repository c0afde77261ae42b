#include "blocs/class_list_student/class_list_student_bloc.h"

ClassListStudentBloc::ClassListStudentBloc() : Bloc(ClassListStudentInitialState{}) {}

QCoro::Task<> ClassListStudentBloc::handle(ClassListStudentEvent) { co_return; }

/*
 * The states of a class-list fetch: initial, then loading, then either loaded with the student's
 * enrolments or an error that carries no message.
 */
#pragma once

#include "data/models/class_list_student_model.h"

#include <variant>
#include <vector>

struct ClassListStudentInitialState {};
struct ClassListStudentLoadingState {};
struct ClassListStudentLoadedState {
    std::vector<ClassListStudentModel> classListStudents;  // each with its class filled
};
struct ClassListStudentErrorState {};

using ClassListStudentState = std::variant<ClassListStudentInitialState, ClassListStudentLoadingState,
                                           ClassListStudentLoadedState, ClassListStudentErrorState>;

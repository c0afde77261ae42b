#pragma once

#include <string>
#include <variant>

struct ExamFormInitialState {};
struct ExamSavingResponsesState {};
struct ExamSavingResponsesSuccessState {};
struct ExamSavingResponsesFailedState {};
struct ExamSubmittingResponsesState {};
struct ExamSubmittingResponsesSuccessState {};
struct ExamSubmittingResponsesFailedState {
    std::string message;
};

using ExamFormState = std::variant<ExamFormInitialState, ExamSavingResponsesState, ExamSavingResponsesSuccessState,
                                   ExamSavingResponsesFailedState, ExamSubmittingResponsesState,
                                   ExamSubmittingResponsesSuccessState, ExamSubmittingResponsesFailedState>;

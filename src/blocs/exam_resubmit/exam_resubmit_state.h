#pragma once

#include <string>
#include <variant>

struct ExamResubmitInitialState {};
struct ExamResubmittingState {};
struct ExamResubmittingSuccessState {};
struct ExamResubmittingFailedState {
    std::string message;
};

using ExamResubmitState =
    std::variant<ExamResubmitInitialState, ExamResubmittingState, ExamResubmittingSuccessState, ExamResubmittingFailedState>;

#pragma once

#include "data/models/exam_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct ExamInitialState {};
struct ExamLoadingState {};
struct ExamLoadedState {
    std::vector<ExamModel> exams;  // each with its items (and their answers) and its class
};
struct ExamErrorState {
    std::string message;
};
struct ExamAccessGrantedState {
    ExamModel exam;
    std::optional<std::int64_t> permitNumber;  // the declared permit number, if any
};
struct ExamAccessDeniedState {
    std::string message;
};

using ExamState = std::variant<ExamInitialState, ExamLoadingState, ExamLoadedState, ExamErrorState,
                               ExamAccessGrantedState, ExamAccessDeniedState>;

#pragma once

#include "data/models/exam_model.h"

#include <cstdint>
#include <string>
#include <variant>

struct ExamTimerStart {
    ExamModel exam;  // with the student's progress
    std::int64_t userId = 0;  // the signed-in user's id in `users`
};
struct ExamTimerTick {
    ExamModel exam;
};
struct ExamTimerExtend {
    ExamModel exam;
    std::string password;  // exactly as typed
};

using ExamTimerEvent = std::variant<ExamTimerStart, ExamTimerTick, ExamTimerExtend>;

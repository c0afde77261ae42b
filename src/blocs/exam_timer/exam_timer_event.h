#pragma once

#include "data/models/exam_model.h"

#include <string>
#include <variant>

struct ExamTimerStart {
    ExamModel exam;
};
struct ExamTimerTick {
    ExamModel exam;
};
struct ExamTimerExtend {
    ExamModel exam;
    std::string password;  // exactly as typed
};

using ExamTimerEvent = std::variant<ExamTimerStart, ExamTimerTick, ExamTimerExtend>;

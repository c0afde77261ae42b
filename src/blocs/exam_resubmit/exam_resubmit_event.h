#pragma once

#include <cstdint>
#include <variant>

struct ExamResubmit {
    std::int64_t examId = 0;
    std::int64_t userId = 0;  // the signed-in user's id in `users`
};

using ExamResubmitEvent = std::variant<ExamResubmit>;

#pragma once

#include "data/models/exam_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

struct FetchExamEvent {
    std::int64_t classListId = 0;
    std::int64_t userId = 0;  // the signed-in user's id in `users`
};

// "Agree & Start Exam" of the declaration dialog.
struct ConfirmDeclarationEvent {
    std::string examPassword;  // exactly as typed
    ExamModel exam;
    std::optional<std::int64_t> permitNumber;  // as the dialog read it; none when the field was empty
};

// "Reopen Exam" of the reopen dialog.
struct ReopenExamEvent {
    std::string reopenPassword;  // exactly as typed
    ExamModel exam;
};

using ExamEvent = std::variant<FetchExamEvent, ConfirmDeclarationEvent, ReopenExamEvent>;

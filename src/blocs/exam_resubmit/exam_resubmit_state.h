#pragma once

#include "data/local/submission_receipts.h"

#include <string>
#include <variant>

struct ExamResubmitInitialState {};
struct ExamResubmittingState {};
// The server accepted the answers; the receipt is the student's evidence.
struct ExamResubmittingSuccessState {
    SubmissionReceipt receipt;
};
struct ExamResubmittingFailedState {
    std::string message;
};

using ExamResubmitState =
    std::variant<ExamResubmitInitialState, ExamResubmittingState, ExamResubmittingSuccessState, ExamResubmittingFailedState>;

/*
 * The states of saving and submitting the exam form. Each action emits its in-progress state, then
 * success or failure. Only a submission's success carries a receipt and only its failure carries a
 * message; a failed save carries nothing.
 */
#pragma once

#include "data/local/submission_receipts.h"

#include <string>
#include <variant>

struct ExamFormInitialState {};
struct ExamSavingResponsesState {};
struct ExamSavingResponsesSuccessState {};
struct ExamSavingResponsesFailedState {};
struct ExamSubmittingResponsesState {};
// The server accepted the answers; the receipt is the student's evidence.
struct ExamSubmittingResponsesSuccessState {
    SubmissionReceipt receipt;
};
struct ExamSubmittingResponsesFailedState {
    std::string message;
};

using ExamFormState = std::variant<ExamFormInitialState, ExamSavingResponsesState, ExamSavingResponsesSuccessState,
                                   ExamSavingResponsesFailedState, ExamSubmittingResponsesState,
                                   ExamSubmittingResponsesSuccessState, ExamSubmittingResponsesFailedState>;

#pragma once

#include "data/local/submission_receipts.h"

class QLabel;

// A receipt as the success dialogs show it: the exam, when the server accepted it,
// how many questions were answered, and the code to read out, in large grouped digits.
QLabel *receiptView(const SubmissionReceipt &receipt);

/*
 * Formats a receipt as three lines in one centred, word-wrapped label whose text can be selected
 * with the mouse; when the exam has no name, it is shown as "Exam" and its id.
 */
#include "widgets/receipt_view.h"

#include "app_style.h"

#include <QLabel>

QLabel *receiptView(const SubmissionReceipt &receipt) {
    const QString exam = receipt.examName.isEmpty() ? QString("Exam %1").arg(receipt.examId) : receipt.examName;
    // The first arg fills %1 and %2 together, and each later arg fills the lowest marker left: %3,
    // %4, then %5.
    auto *view = new QLabel(QString("Receipt for %1\n%2 · %3 of %4 questions answered\nReceipt code: %5")
                                .arg(exam, receipt.acceptedAt.toString("yyyy-MM-dd HH:mm"))
                                .arg(receipt.answered)
                                .arg(receipt.questions)
                                .arg(receipt.code()));
    view->setObjectName("receipt");
    AppStyle::setRole(view, "receipt");
    view->setAlignment(Qt::AlignCenter);
    view->setWordWrap(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return view;
}

/*
 * Builds the reopen dialog on AccessDialog with one hidden password field. Its button sends a
 * ReopenExamEvent through an AccessRequest, and showReopenDialog opens it through the page's
 * Navigator.
 */
#include "screens/exam_list/components/reopen_dialog.h"

#include "platform/navigator.h"
#include "screens/exam_list/components/access_request.h"
#include "widgets/input_field_widget.h"

ReopenDialog::ReopenDialog(ExamModel exam, std::shared_ptr<ExamBloc> examBloc, QWidget *parent)
    : AccessDialog("Reopen", {"Please ask the Teacher for reopening this exam"}, parent) {
    setObjectName("reopenDialog");
    InputFieldWidget *password =
        addField("Reopen Password", "Please Input the Exam Reopen Password", MaterialIcon::Lock, true);
    // The exam and the AccessRequest are moved into the lambda; mutable lets the captured request
    // be used as non-const. The password is read when the button is pressed.
    addButtons("Reopen Exam", [password, exam = std::move(exam), request = AccessRequest(this, std::move(examBloc))]() mutable {
        request.send(ReopenExamEvent{password->text().toStdString(), exam});
    });
}

void showReopenDialog(QWidget *context, ExamModel exam, std::shared_ptr<ExamBloc> examBloc) {
    // Without a Navigator for the context, nothing is shown.
    if (auto *navigator = Navigator::of(context)) {
        navigator->showDialog(new ReopenDialog(std::move(exam), std::move(examBloc)), false);
    }
}

/*
 * Builds the declaration dialog. It has a masked exam password field and an optional permit number
 * field that is checked as digits. The main button first validates the permit field, then sends
 * the password, exam and permit through an AccessRequest. The request lets only one confirmation
 * be in flight, and the dialog stays open for the exam list to decide.
 */
#include "screens/exam_list/components/declaration_dialog.h"

#include "platform/navigator.h"
#include "screens/exam_list/components/access_request.h"
#include "screens/exam_list/components/permit_number.h"
#include "widgets/input_field_widget.h"

DeclarationDialog::DeclarationDialog(ExamModel exam, std::shared_ptr<ExamBloc> examBloc, QWidget *parent)
    : AccessDialog("Declaration",
                   {"Declaration: (Statement placed before the entry of details for OR/Permit No.)",
                    "I hereby attest to the truthfulness of the details I am stating herein. Any false statement or "
                    "misrepresentation shall be dealt with accordingly and may be a ground for a disciplinary action"},
                   parent) {
    setObjectName("declarationDialog");
    InputFieldWidget *password = addField("Exam password", "Please Input the Exam Password", MaterialIcon::Lock, true);
    InputFieldWidget *permit =
        addField("(OR) Permit Number", "Please Input the Permit Number", MaterialIcon::CheckCircle, false);
    // A permit number that cannot be stored is said at once: the exam never opens with
    // a declared number silently dropped.
    permit->setOptional(true);
    // An empty field passes because the field is optional. Any other text must be readable by
    // PermitNumber::read, or the message is shown and the exam does not start.
    permit->addRule([](const QString &text) {
        return PermitNumber::read(text).valid ? QString() : QStringLiteral("Please enter the permit number in digits");
    });
    addButtons("Agree & Start Exam",
               [password, permit, exam = std::move(exam), request = AccessRequest(this, std::move(examBloc))]() mutable {
                   // A rejected permit number stops the request before anything is sent.
                   if (!permit->validate()) return;
                   // The permit number is read again from the same text that just passed the rule.
                   request.send(ConfirmDeclarationEvent{password->text().toStdString(), exam,
                                                        PermitNumber::read(permit->text()).value});
               });
}

void showDeclarationDialog(QWidget *context, ExamModel exam, std::shared_ptr<ExamBloc> examBloc) {
    // Without a navigator, no dialog opens and the exam is not started.
    if (auto *navigator = Navigator::of(context)) {
        navigator->showDialog(new DeclarationDialog(std::move(exam), std::move(examBloc)), false);
    }
}

#include "widgets/submitting_response_dialog.h"

#include "app_style.h"
#include "platform/navigator.h"
#include "platform/window_control.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/receipt_view.h"

#include <QLabel>

namespace {
constexpr int indicatorSize = 48;

void closeWindow() { WindowControl::instance().close(); }
}  // namespace

SubmittingResponseDialog::SubmittingResponseDialog(const std::shared_ptr<ExamFormBloc> &examFormBloc, QWidget *parent)
    : StatusDialog(parent) {
    setObjectName("submittingResponseDialog");
    setBody(new QWidget);
    render(examFormBloc->state());
    examFormBloc->listen(this, [this](const ExamFormState &state) { render(state); });
}

// Saves run beside a submission (a focus switch saves while this dialog is open);
// their states leave the submission's part in place, so its outcome and "Close"
// never give way to an empty dialog.
void SubmittingResponseDialog::render(const ExamFormState &state) {
    if (std::holds_alternative<ExamSubmittingResponsesState>(state)) {
        showStatus(new CircularProgressIndicator(indicatorSize), "Submitting your response...", {});
    } else if (const auto *accepted = std::get_if<ExamSubmittingResponsesSuccessState>(&state)) {
        showStatus(statusIcon(MaterialIcon::CheckCircle, AppStyle::successColor, "Success"), "Submitted", closeWindow,
                   receiptView(accepted->receipt));
    } else if (const auto *failed = std::get_if<ExamSubmittingResponsesFailedState>(&state)) {
        showStatus(statusIcon(MaterialIcon::ErrorOutline, AppStyle::errorColor, "Error"),
                   QString::fromStdString(failed->message), closeWindow);
    }
}

void submittingResponseDialog(QWidget *context, const std::shared_ptr<ExamFormBloc> &examFormBloc) {
    if (auto *navigator = Navigator::of(context)) {
        navigator->showDialog(new SubmittingResponseDialog(examFormBloc), false);
    }
}

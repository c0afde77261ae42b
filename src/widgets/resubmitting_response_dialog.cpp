/*
 * Renders each state of the resubmit bloc into the StatusDialog: first the current state, then
 * each later one through a listener. The running state shows an indicator with an empty action.
 * Success shows the receipt with an action that closes the window, and failure shows the message
 * with an action that closes only this dialog. Any other state clears the buttons and puts in an
 * empty body.
 */
#include "widgets/resubmitting_response_dialog.h"

#include "app_style.h"
#include "platform/navigator.h"
#include "platform/window_control.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/receipt_view.h"

#include <QLabel>

namespace {
constexpr int indicatorSize = 48;
}  // namespace

ResubmittingResponseDialog::ResubmittingResponseDialog(const std::shared_ptr<ExamResubmitBloc> &resubmitBloc,
                                                       QWidget *parent)
    : StatusDialog(parent) {
    setObjectName("resubmittingResponseDialog");
    // The current state is rendered before listening, so the dialog is never shown empty while it
    // waits for the first change.
    render(resubmitBloc->state());
    resubmitBloc->listen(this, [this](const ExamResubmitState &state) { render(state); });
}

void ResubmittingResponseDialog::render(const ExamResubmitState &state) {
    QLabel *status = nullptr;
    if (std::holds_alternative<ExamResubmittingState>(state)) {
        status = showStatus(new CircularProgressIndicator(indicatorSize), "Submitting your response...", {});
    } else if (const auto *accepted = std::get_if<ExamResubmittingSuccessState>(&state)) {
        // The answers are in: the visit ends here.
        status = showStatus(statusIcon(MaterialIcon::CheckCircle, AppStyle::successColor, "Success"), "Submitted",
                            [] { WindowControl::instance().close(); }, receiptView(accepted->receipt));
    } else if (const auto *failed = std::get_if<ExamResubmittingFailedState>(&state)) {
        status = showStatus(statusIcon(MaterialIcon::ErrorOutline, AppStyle::errorColor, "Error"),
                            QString::fromStdString(failed->message), [this] {
                                // The navigator is looked up at click time; if the dialog no
                                // longer has one, the click does nothing.
                                if (auto *navigator = Navigator::of(this)) navigator->close(this);
                            });
    } else {
        clearButtons();
        setBody(new QWidget);  // nothing started: an empty area
    }
    // Only the three known states produce a status label to name.
    if (status) status->setObjectName("resubmitStatus");
}

void reSubmittingResponseDialog(QWidget *context, const std::shared_ptr<ExamResubmitBloc> &resubmitBloc) {
    // With false, a click beside the dialog leaves it open.
    if (auto *navigator = Navigator::of(context)) navigator->showDialog(new ResubmittingResponseDialog(resubmitBloc), false);
}

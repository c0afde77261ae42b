/*
 * Builds the forced-submission warning, which has a fixed detail text and one button that hands
 * control to the caller's `onSubmit`.
 */
#include "widgets/window_deactivate_dialog.h"

#include "platform/navigator.h"

DeactivateDialog::DeactivateDialog(std::function<void()> onSubmit, QWidget *parent)
    : WarningDialog("Excessive Tab Changes Detected", "Manual Submission Required", parent) {
    setObjectName("deactivateDialog");
    setDetailText("Excessive tab changes detected. Please use the \"Close and Submit\" button to submit your answers. "
                  "The application will close after submission. Reopen the application for any further actions.");
    addButton("Close and Submit", std::move(onSubmit));
}

void showDeactivateDialog(QWidget *context, std::function<void()> onSubmit) {
    // With no Navigator for `context`, nothing opens and `onSubmit` is dropped unrun.
    if (auto *navigator = Navigator::of(context)) {
        navigator->showDialog(new DeactivateDialog(std::move(onSubmit)), false);
    }
}

/*
 * Builds the warning dialog whose only button runs the submit callback, and opens it through the
 * navigator of a context widget; it shows nothing when there is no navigator.
 */
#include "widgets/invalid_extension_password_dialog.h"

#include "platform/navigator.h"

InvalidExtensionDialog::InvalidExtensionDialog(std::function<void()> onSubmit, QWidget *parent)
    : WarningDialog("Invalid Extension", "Manual Submission Required", parent) {
    setObjectName("invalidExtensionDialog");
    setDetailText("Invalid Extension. Please use the \"Close and Submit\" button to submit your answers. "
                  "The application will close after submission. Reopen the application for any further actions.");
    // The button only runs `onSubmit`; nothing here closes the dialog.
    addButton("Close and Submit", std::move(onSubmit));
}

void showInvalidExtension(QWidget *context, std::function<void()> onSubmit) {
    if (auto *navigator = Navigator::of(context)) {
        // With false, a click beside the dialog leaves it open.
        navigator->showDialog(new InvalidExtensionDialog(std::move(onSubmit)), false);
    }
}

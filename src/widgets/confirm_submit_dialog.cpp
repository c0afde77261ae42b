/*
 * Builds the submit confirmation on DialogFrame and opens it through the Navigator found for a
 * given widget. Without a Navigator, nothing opens.
 */
#include "widgets/confirm_submit_dialog.h"

#include "platform/navigator.h"

ConfirmSubmitDialog::ConfirmSubmitDialog(std::function<void()> onSubmit, QWidget *parent)
    : DialogFrame("Are you going to submit your response?", {}, parent) {
    setObjectName("confirmSubmitDialog");
    setBodyText("Make sure to have stable internet connection in submitting your response.");
    addButton("Cancel", [this] {
        if (auto *navigator = Navigator::of(this)) navigator->close(this);
    });
    // Unlike Cancel, Submit does not close the dialog; it only calls onSubmit.
    addButton("Submit", std::move(onSubmit));
}

void showSubmitDialog(QWidget *context, std::function<void()> onSubmit) {
    if (auto *navigator = Navigator::of(context)) {
        navigator->showDialog(new ConfirmSubmitDialog(std::move(onSubmit)), false);
    }
}

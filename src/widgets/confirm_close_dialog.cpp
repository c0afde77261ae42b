/*
 * Builds the exit confirmation on DialogFrame and opens it through the Navigator found for a given
 * widget. Without a Navigator, nothing opens.
 */
#include "widgets/confirm_close_dialog.h"

#include "platform/navigator.h"
#include "platform/window_control.h"

ConfirmCloseDialog::ConfirmCloseDialog(std::function<void()> onExit, QWidget *parent)
    : DialogFrame("Confirm Exit", {}, parent) {
    setObjectName("confirmCloseDialog");
    setBodyText("Are you sure you want to exit?");
    addButton("Cancel", [this] {
        if (auto *navigator = Navigator::of(this)) navigator->close(this);
    });
    // The dialog stays open: the window closing takes it along.
    addButton("Exit", [onExit = std::move(onExit)] {
        // onExit runs first, so its work is done before WindowControl closes the window.
        onExit();
        WindowControl::instance().close();
    });
}

void showCloseDialog(QWidget *context, std::function<void()> onExit) {
    if (auto *navigator = Navigator::of(context)) navigator->showDialog(new ConfirmCloseDialog(std::move(onExit)), false);
}

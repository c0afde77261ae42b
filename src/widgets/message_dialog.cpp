/*
 * Opens a DialogFrame whose OK button closes it through the navigator that opened it; without a
 * navigator it opens nothing.
 */
#include "widgets/message_dialog.h"

#include "platform/navigator.h"
#include "widgets/dialog_frame.h"

void showMessageDialog(QWidget *context, const QString &title, const QString &message) {
    auto *navigator = Navigator::of(context);
    if (!navigator) return;
    auto *dialog = new DialogFrame(title);
    dialog->setObjectName("messageDialog");
    dialog->setBodyText(message);
    // The lambda captures the dialog pointer and the navigator so that OK closes exactly this
    // dialog.
    dialog->addButton("OK", [navigator, dialog] { navigator->close(dialog); });
    navigator->showDialog(dialog, true);
}

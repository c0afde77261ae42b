#pragma once

#include "widgets/dialog_frame.h"

#include <functional>

// Asks before the application's window closes. "Exit" runs `onExit`, then closes
// the window; "Cancel" only closes the dialog.
class ConfirmCloseDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit ConfirmCloseDialog(std::function<void()> onExit, QWidget *parent = nullptr);
};

// Opens ConfirmCloseDialog over the page of `context`; a click beside it does not
// close it. Returns at once.
void showCloseDialog(QWidget *context, std::function<void()> onExit);

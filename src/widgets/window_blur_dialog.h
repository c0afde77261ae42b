#pragma once

#include "widgets/warning_dialog.h"

// Warns that the student switched to another window: the window closes when the
// countdown ends, unless "Go back" closes this dialog first.
class BlurDialog : public WarningDialog {
    Q_OBJECT
public:
    static constexpr int countdownSeconds = 10;

    explicit BlurDialog(QWidget *parent = nullptr);
};

// Opens BlurDialog over the page of `context`; a click beside it does not close it.
void showBlurDialog(QWidget *context);

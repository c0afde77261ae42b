#pragma once

#include "widgets/warning_dialog.h"

#include <functional>

// Shown at the fourth switch to another window: the only way on is to submit.
// "Close and Submit" runs `onSubmit` and the dialog stays beneath what follows.
class DeactivateDialog : public WarningDialog {
    Q_OBJECT
public:
    explicit DeactivateDialog(std::function<void()> onSubmit, QWidget *parent = nullptr);
};

// Opens DeactivateDialog over the page of `context`; a click beside it does not close it.
void showDeactivateDialog(QWidget *context, std::function<void()> onSubmit);

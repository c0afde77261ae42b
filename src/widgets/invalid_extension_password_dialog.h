#pragma once

#include "widgets/warning_dialog.h"

#include <functional>

// Shown when an extension of the exam time was refused: the only way on is to
// submit. "Close and Submit" runs `onSubmit` and the dialog stays beneath what follows.
class InvalidExtensionDialog : public WarningDialog {
    Q_OBJECT
public:
    explicit InvalidExtensionDialog(std::function<void()> onSubmit, QWidget *parent = nullptr);
};

// Opens InvalidExtensionDialog over the page of `context`; a click beside it does not close it.
void showInvalidExtension(QWidget *context, std::function<void()> onSubmit);

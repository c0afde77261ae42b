#pragma once

#include "widgets/dialog_frame.h"

#include <functional>

// Asks before the answers are submitted. "Submit" runs `onSubmit` and the
// question stays open beneath what follows; "Cancel" only closes it.
class ConfirmSubmitDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit ConfirmSubmitDialog(std::function<void()> onSubmit, QWidget *parent = nullptr);
};

// Opens ConfirmSubmitDialog over the page of `context`; a click beside it does not close it.
void showSubmitDialog(QWidget *context, std::function<void()> onSubmit);

#pragma once

#include "widgets/dialog_frame.h"
#include "widgets/material_icon.h"

#include <functional>

class QLabel;

// A dialog that reports how a piece of work goes: an indicator over a status text,
// and a "Close" button once the work has ended.
class StatusDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit StatusDialog(QWidget *parent = nullptr) : DialogFrame({}, {}, parent) {}

protected:
    // Replaces what the dialog shows with `indicator` over `text` and, when given,
    // `below` under the text. With `onClose` set, a "Close" button that runs it
    // takes the keyboard. Returns the status text's label.
    QLabel *showStatus(QWidget *indicator, const QString &text, std::function<void()> onClose,
                       QWidget *below = nullptr);

    // A large coloured icon that names the outcome for screen readers.
    static QLabel *statusIcon(MaterialIcon icon, const char *color, const QString &name);
};

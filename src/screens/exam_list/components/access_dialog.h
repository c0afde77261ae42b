#pragma once

#include "widgets/dialog_frame.h"
#include "widgets/material_icon.h"

#include <functional>

class InputFieldWidget;
class QPushButton;
class QVBoxLayout;

// The frame the declaration and reopen dialogs share: the logo, a warning icon
// with the heading, centred texts, the fields, then at the right "Go Back", which
// closes the dialog, and the main button. The main button, or Enter in a field,
// hands the entries on; the dialog stays open while the exam list decides.
// Passwords are handed on exactly as typed, never validated.
class AccessDialog : public DialogFrame {
    Q_OBJECT
protected:
    AccessDialog(const QString &heading, const QStringList &texts, QWidget *parent);

    InputFieldWidget *addField(const QString &labelText, const QString &hintText, MaterialIcon icon, bool masked);
    // Adds "Go Back" and the main button, after the fields.
    void addButtons(const QString &confirmText, std::function<void()> confirm);
    // Adds a text button that runs `dismiss`, then the main button, after the fields.
    void addButtons(const QString &dismissText, std::function<void()> dismiss, const QString &confirmText,
                    std::function<void()> confirm);

private:
    QVBoxLayout *content_;
    std::vector<InputFieldWidget *> fields_;
};

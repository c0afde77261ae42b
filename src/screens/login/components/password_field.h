#pragma once

#include "widgets/input_field_widget.h"

class QToolButton;

// The login form's password entry: hidden characters with an eye button that
// shows or hides them, and a rule of at least 4 characters as typed. A remembered
// password is never shown: the first key that edits it replaces it, and the eye
// shows only what was typed.
class PasswordField : public InputFieldWidget {
    Q_OBJECT
public:
    static constexpr int minimumLength = 4;

    explicit PasswordField(QWidget *parent = nullptr);

    bool isPasswordVisible() const { return isPasswordVisible_; }
    // Fills the field with a remembered password, which stays hidden.
    void setRememberedText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPasswordVisible(bool visible);
    void forgetRememberedText();

    bool isPasswordVisible_ = false;
    bool holdsRememberedText_ = false;
    QToolButton *visibilityButton_;
};

#pragma once

#include "widgets/input_field_widget.h"

class QToolButton;

// The login form's password entry: hidden characters with an eye button that
// shows or hides them, and a rule of at least 4 characters as typed.
class PasswordField : public InputFieldWidget {
    Q_OBJECT
public:
    static constexpr int minimumLength = 4;

    explicit PasswordField(QWidget *parent = nullptr);

    bool isPasswordVisible() const { return isPasswordVisible_; }

private:
    void setPasswordVisible(bool visible);

    bool isPasswordVisible_ = false;
    QToolButton *visibilityButton_;
};

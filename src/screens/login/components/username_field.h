#pragma once

#include "widgets/input_field_widget.h"

// The login form's username entry.
class UsernameField : public InputFieldWidget {
    Q_OBJECT
public:
    explicit UsernameField(QWidget *parent = nullptr);
};

#pragma once

#include <QCheckBox>

#include <functional>

// "Remember me", created once the remembered choice is known; each change is
// passed to `onChanged`.
class RememberMeCheckbox : public QCheckBox {
    Q_OBJECT
public:
    RememberMeCheckbox(bool initialValue, std::function<void(bool)> onChanged, QWidget *parent = nullptr);
};

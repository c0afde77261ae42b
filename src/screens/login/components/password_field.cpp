#include "screens/login/components/password_field.h"

#include "app_style.h"
#include "widgets/material_icon.h"

#include <QLineEdit>
#include <QToolButton>

PasswordField::PasswordField(QWidget *parent)
    : InputFieldWidget("Password", "Enter your password", materialIcon(MaterialIcon::Lock, QColor(AppStyle::iconColor)),
                       true, parent),
      visibilityButton_(new QToolButton) {
    // The length counts the text as typed, spaces included.
    addRule([](const QString &text) {
        return text.length() < minimumLength ? QStringLiteral("Password must be at least 4 characters") : QString();
    });
    visibilityButton_->setObjectName("passwordVisibilityButton");
    visibilityButton_->setIconSize(QSize(22, 22));
    visibilityButton_->setCursor(Qt::PointingHandCursor);
    connect(visibilityButton_, &QToolButton::clicked, this, [this] { setPasswordVisible(!isPasswordVisible_); });
    addTrailingButton(visibilityButton_);
    setPasswordVisible(false);
}

// The button shows what pressing it would do: an open eye while the password is hidden.
void PasswordField::setPasswordVisible(bool visible) {
    isPasswordVisible_ = visible;
    lineEdit()->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
    const QString action = visible ? QStringLiteral("Hide password") : QStringLiteral("Show password");
    visibilityButton_->setIcon(
        materialIcon(visible ? MaterialIcon::VisibilityOff : MaterialIcon::Visibility, QColor(AppStyle::iconColor)));
    visibilityButton_->setToolTip(action);
    visibilityButton_->setAccessibleName(action);
}

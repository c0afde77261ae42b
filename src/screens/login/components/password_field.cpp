#include "screens/login/components/password_field.h"

#include "app_style.h"
#include "widgets/material_icon.h"

#include <QKeyEvent>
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
    // Keys reach eventFilter below, which InputFieldWidget installed on its line edit;
    // whatever else edits a remembered password (a paste from the menu, a drop) drops it.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (holdsRememberedText_) forgetRememberedText();
    });
    addTrailingButton(visibilityButton_);
    setPasswordVisible(false);
}

void PasswordField::setRememberedText(const QString &text) {
    holdsRememberedText_ = !text.isEmpty();
    setPasswordVisible(false);
    setText(text);
}

void PasswordField::forgetRememberedText() {
    holdsRememberedText_ = false;
    setText(QString());
    setPasswordVisible(false);
}

// A key that edits a remembered password starts a new one: the next student types
// their own password in place of the last one's, and what the eye then shows is
// only what they typed.
bool PasswordField::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lineEdit() && holdsRememberedText_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool edits = !key->text().isEmpty() && key->text().at(0).isPrint();
        if (edits || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
            key->matches(QKeySequence::Paste)) {
            forgetRememberedText();
        }
    }
    return InputFieldWidget::eventFilter(watched, event);
}

// The button shows what pressing it would do: an open eye while the password is hidden.
void PasswordField::setPasswordVisible(bool visible) {
    isPasswordVisible_ = visible && !holdsRememberedText_;
    lineEdit()->setEchoMode(isPasswordVisible_ ? QLineEdit::Normal : QLineEdit::Password);
    const QString action = isPasswordVisible_ ? QStringLiteral("Hide password") : QStringLiteral("Show password");
    visibilityButton_->setIcon(materialIcon(isPasswordVisible_ ? MaterialIcon::VisibilityOff : MaterialIcon::Visibility,
                                            QColor(AppStyle::iconColor)));
    visibilityButton_->setEnabled(!holdsRememberedText_);
    visibilityButton_->setToolTip(holdsRememberedText_ ? QStringLiteral("A remembered password is never shown") : action);
    visibilityButton_->setAccessibleName(action);
}

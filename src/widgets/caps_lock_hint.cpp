/*
 * Keeps the label visible only while its field has the focus and the shared CapsLockState reads
 * on. Focus and key events on the field re-read the lock, and the state's changed signal re-checks
 * it.
 */
#include "widgets/caps_lock_hint.h"

#include "app_style.h"
#include "platform/caps_lock_state.h"

#include <QEvent>
#include <QLineEdit>

CapsLockHint::CapsLockHint(QLineEdit *field, QWidget *parent)
    : QLabel(QStringLiteral("Caps Lock is on"), parent), field_(field) {
    setObjectName("capsLockHint");
    AppStyle::setRole(this, "fieldHint");
    hide();
    field_->installEventFilter(this);
    connect(&CapsLockState::instance(), &CapsLockState::changed, this, &CapsLockHint::follow);
}

bool CapsLockHint::eventFilter(QObject *watched, QEvent *event) {
    if (watched == field_) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            CapsLockState::instance().refresh();
            follow();
            break;
        // Losing the focus needs no fresh read, because follow hides the hint whatever the lock.
        case QEvent::FocusOut:
            follow();
            break;
        default:
            break;
        }
    }
    return QLabel::eventFilter(watched, event);
}

void CapsLockHint::follow() { setVisible(field_->hasFocus() && CapsLockState::instance().isOn()); }

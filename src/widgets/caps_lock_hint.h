#pragma once

#include <QLabel>

class QLineEdit;

// "Caps Lock is on", shown under a password field while the field has the focus
// and Caps Lock is on. The lock is read again whenever the field gains the focus
// or takes a key, which is when it can have changed for this field.
class CapsLockHint : public QLabel {
    Q_OBJECT
public:
    explicit CapsLockHint(QLineEdit *field, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QLineEdit *field_;
};

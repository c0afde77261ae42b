#pragma once

#include <QFrame>
#include <QIcon>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The card every alert-style dialog is drawn on: an optional title row (icon and
// title), a body, and the buttons aligned to the right. The Navigator shows it
// over the dimmed page.
class DialogFrame : public QFrame {
    Q_OBJECT
public:
    explicit DialogFrame(const QString &title = {}, const QIcon &icon = {}, QWidget *parent = nullptr);

    // Replaces the body; the previous one is deleted.
    void setBody(QWidget *body);
    // A body of wrapped text.
    void setBodyText(const QString &text);

    // Adds a text button after the present ones; `onClicked` may close the dialog.
    QPushButton *addButton(const QString &text, std::function<void()> onClicked);
    void clearButtons();

    QSize sizeHint() const override;

protected:
    // Wrapped, selectable text.
    QLabel *makeText(const QString &text);


private:
    QVBoxLayout *layout_;
    QWidget *body_ = nullptr;
    QHBoxLayout *buttonRow_;
};

#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;

// An outlined single-line text field: a prefix icon, a label that rests in the
// empty field and floats onto the outline while the field is focused or filled,
// a hint shown while it floats over an empty field, and a validation message
// under the outline; a masked field also says when Caps Lock is on. The text is
// validated only when asked (`validate`).
class InputFieldWidget : public QWidget {
    Q_OBJECT
public:
    // A rule checked after the empty-text rule: the message for `text`, or an empty
    // string when the text passes.
    using Rule = std::function<QString(const QString &text)>;

    InputFieldWidget(const QString &labelText, const QString &hintText, const QIcon &prefixIcon, bool masked = false,
                     QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLineEdit *lineEdit() const { return edit_; }

    void addRule(Rule rule);
    // An optional field passes validation empty; its rules apply to what is typed.
    void setOptional(bool optional) { optional_ = optional; }
    // Places `button` inside the outline, at the end of the field.
    void addTrailingButton(QToolButton *button);

    // Rejects an empty text with "Please enter some text" (unless the field is
    // optional), then applies the added rules in order. Shows the first message under
    // the field, or clears it.
    bool validate();
    QString errorText() const;

    // Never narrower than its hint and its label, so neither is ever cut.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateLabel();
    void placeChildren();

    QString labelText_;
    QString hintText_;
    QLineEdit *edit_;
    QLabel *prefixIcon_ = nullptr;
    QLabel *floatingLabel_;
    QLabel *errorLabel_;
    QToolButton *trailingButton_ = nullptr;
    std::vector<Rule> rules_;
    bool optional_ = false;
};

/*
 * Builds the outlined field from a QLineEdit, with a label below it for errors and overlays drawn
 * on top of it: the floating label, the prefix icon and the trailing button. Text changes, and the
 * focus, resize and move events that the event filter catches on the edit, call updateLabel and
 * placeChildren, which re-place the overlays after each change. validate reads the text only when
 * it is called, then sets the message and the "error" style state on both the edit and the
 * floating label.
 */
#include "widgets/input_field_widget.h"

#include "app_style.h"
#include "widgets/caps_lock_hint.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The floating label is centred on the outline's top edge.
constexpr int labelOverlap = 8;
// Horizontal offset of the floating label from the edit's left edge.
constexpr int labelIndent = 8;
// Space between the trailing button and the edit's right edge, and between the text and the
// button.
constexpr int trailingGap = 4;
constexpr int iconSize = 24;
// The prefix icon's left offset inside the edit; the text margin adds iconGap after the icon
// itself.
constexpr int iconIndent = 12;
constexpr int iconGap = 12;  // between the prefix icon and the text
}  // namespace

InputFieldWidget::InputFieldWidget(const QString &labelText, const QString &hintText, const QIcon &prefixIcon,
                                   bool masked, QWidget *parent)
    : QWidget(parent),
      labelText_(labelText),
      hintText_(hintText),
      edit_(new QLineEdit(this)),
      floatingLabel_(new QLabel(labelText, this)),
      errorLabel_(new QLabel(this)) {
    auto *layout = new QVBoxLayout(this);
    // The top margin leaves room above the edit for the upper half of the floating label, which
    // placeChildren centres on the edit's top edge.
    layout->setContentsMargins(0, labelOverlap, 0, 0);
    layout->setSpacing(4);

    // Focusing the field moves the focus into the line edit.
    setFocusProxy(edit_);
    edit_->setAccessibleName(labelText);
    edit_->setAccessibleDescription(hintText);
    if (!prefixIcon.isNull()) {
        // The icon is a child of the edit, so placeChildren places it in the edit's own
        // coordinates.
        prefixIcon_ = new QLabel(edit_);
        prefixIcon_->setPixmap(prefixIcon.pixmap(iconSize, iconSize));
        // Clicks on the icon pass through to the edit beneath it.
        prefixIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Keeps the text clear of the icon: it starts 24 + 12 = 36 px in from the left.
        edit_->setTextMargins(iconSize + iconGap, 0, 0, 0);
    }
    if (masked) edit_->setEchoMode(QLineEdit::Password);
    // The filter lets the field follow the edit's focus and geometry without subclassing
    // QLineEdit.
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, &InputFieldWidget::updateLabel);
    layout->addWidget(edit_);

    errorLabel_->setObjectName("fieldError");
    AppStyle::setRole(errorLabel_, "fieldError");
    errorLabel_->setWordWrap(true);
    errorLabel_->hide();
    layout->addWidget(errorLabel_);
    if (masked) layout->addWidget(new CapsLockHint(edit_, this));

    AppStyle::setRole(floatingLabel_, "floatingLabel");
    // The label lies over the edit, so clicks on it must pass through to the edit.
    floatingLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Sets the first placeholder and label state before the field is shown.
    updateLabel();
}

QSize InputFieldWidget::minimumSizeHint() const {
    // The line edit's own border and padding, as its style draws them.
    constexpr int probeWidth = 1000;
    constexpr int lineEditMargin = 2;  // QLineEdit's fixed inner margin on each side
    QStyleOptionFrame option;
    option.initFrom(edit_);
    option.rect = QRect(0, 0, probeWidth, edit_->height());
    // The style's frame and padding, measured as the part of a wide probe rect that falls outside
    // the contents rect; if the contents are 994 of 1000 px, chrome is 6 + 4 = 10.
    const int chrome = probeWidth -
                       edit_->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit_).width() +
                       2 * lineEditMargin;
    const QFontMetrics metrics = edit_->fontMetrics();
    const QMargins textMargins = edit_->textMargins();
    // Both texts count, since the label is the placeholder while the field is empty and unfocused
    // and the hint is the placeholder once the label floats.
    const int longest = std::max(metrics.horizontalAdvance(hintText_), metrics.horizontalAdvance(labelText_));
    QSize size = QWidget::minimumSizeHint();
    // The width is raised only when the base hint is narrower than the longest text plus the text
    // margins and the frame.
    size.setWidth(std::max(size.width(), longest + textMargins.left() + textMargins.right() + chrome));
    return size;
}

QString InputFieldWidget::text() const { return edit_->text(); }

void InputFieldWidget::setText(const QString &text) { edit_->setText(text); }

void InputFieldWidget::addRule(Rule rule) { rules_.push_back(std::move(rule)); }

void InputFieldWidget::addTrailingButton(QToolButton *button) {
    // The button becomes a child of the edit, so it sits inside the outline and placeChildren
    // positions it in the edit's coordinates.
    trailingButton_ = button;
    button->setParent(edit_);
    button->show();
    QMargins margins = edit_->textMargins();
    // Only the right margin changes, so a prefix icon's left margin stays in place.
    margins.setRight(button->sizeHint().width() + trailingGap);
    edit_->setTextMargins(margins);
    placeChildren();
}

bool InputFieldWidget::validate() {
    const QString text = edit_->text();
    // An empty optional field gets no message; an empty required one fails before any rule runs.
    QString message = text.isEmpty() && !optional_ ? QStringLiteral("Please enter some text") : QString();
    // Rules run only on non-empty text, and the loop stops at the first rule that returns a
    // message.
    for (auto rule = rules_.begin(); !text.isEmpty() && message.isEmpty() && rule != rules_.end(); ++rule) {
        message = (*rule)(text);
    }

    errorLabel_->setText(message);
    errorLabel_->setVisible(!message.isEmpty());
    // The same state goes on the edit and the floating label, so the style can colour the outline
    // and the label together.
    AppStyle::setStyleState(edit_, "error", !message.isEmpty());
    AppStyle::setStyleState(floatingLabel_, "error", !message.isEmpty());
    return message.isEmpty();
}

QString InputFieldWidget::errorText() const { return errorLabel_->text(); }

bool InputFieldWidget::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edit_) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            updateLabel();
            break;
        case QEvent::Resize:
        case QEvent::Move:
            placeChildren();
            break;
        default:
            break;
        }
    }
    // Events are only observed, never consumed: the edit still gets every one.
    return QWidget::eventFilter(watched, event);
}

// Like the material field: the label rests in the empty field as its placeholder,
// and floats to the outline, leaving the hint in its place, once the field is
// focused or filled.
void InputFieldWidget::updateLabel() {
    const bool focused = edit_->hasFocus();
    const bool floating = focused || !edit_->text().isEmpty();
    floatingLabel_->setVisible(floating);
    // The placeholder changes places with the label: an empty unfocused field shows the label
    // text, a floating one shows the hint.
    edit_->setPlaceholderText(floating ? hintText_ : labelText_);
    AppStyle::setStyleState(floatingLabel_, "focused", focused);
    placeChildren();
}

void InputFieldWidget::placeChildren() {
    floatingLabel_->adjustSize();
    // Centred on the edit's top edge: a label 16 px high sits 8 px above the edit's y.
    floatingLabel_->move(edit_->x() + labelIndent, edit_->y() - floatingLabel_->height() / 2);
    // Keeps the label drawn above the edit's outline, which it overlaps.
    floatingLabel_->raise();
    // Centred vertically in the edit: in an edit 40 px high the icon's top is at (40 − 24) / 2 =
    // 8.
    if (prefixIcon_) prefixIcon_->setGeometry(iconIndent, (edit_->height() - iconSize) / 2, iconSize, iconSize);
    if (trailingButton_) {
        const QSize size = trailingButton_->sizeHint();
        // Right-aligned trailingGap px inside the edit and centred vertically, at its size hint.
        trailingButton_->setGeometry(edit_->width() - size.width() - trailingGap, (edit_->height() - size.height()) / 2,
                                     size.width(), size.height());
    }
}

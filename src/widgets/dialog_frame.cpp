#include "widgets/dialog_frame.h"

#include "app_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int cardMinimumWidth = 280;
constexpr int cardMaximumWidth = 560;
constexpr int iconSize = 24;

// Leaves the dialog at once; deleted later, since it may be the sender of the
// click that is being handled.
void discard(QWidget *widget) {
    widget->setParent(nullptr);
    widget->deleteLater();
}
}  // namespace

DialogFrame::DialogFrame(const QString &title, const QIcon &icon, QWidget *parent)
    : QFrame(parent), layout_(new QVBoxLayout(this)), buttonRow_(new QHBoxLayout) {
    AppStyle::setRole(this, "card");
    setMinimumWidth(cardMinimumWidth);
    setMaximumWidth(cardMaximumWidth);
    layout_->setContentsMargins(24, 24, 24, 16);
    layout_->setSpacing(16);

    if (!title.isEmpty()) {
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(12);
        if (!icon.isNull()) {
            auto *iconLabel = new QLabel(this);
            iconLabel->setPixmap(icon.pixmap(iconSize, iconSize));
            titleRow->addWidget(iconLabel);
        }
        auto *titleLabel = new QLabel(title, this);
        titleLabel->setObjectName("dialogTitle");
        AppStyle::setRole(titleLabel, "dialogTitle");
        titleLabel->setWordWrap(true);
        titleRow->addWidget(titleLabel, 1);
        layout_->addLayout(titleRow);
    }

    buttonRow_->setSpacing(8);
    buttonRow_->addStretch(1);
    layout_->addLayout(buttonRow_);
}

void DialogFrame::setBody(QWidget *body) {
    if (body_) discard(body_);
    body_ = body;
    // The body sits between the title row (if any) and the buttons.
    layout_->insertWidget(layout_->count() - 1, body);
    body->show();  // at once: a layout shows a widget added to an open dialog only later
}

QLabel *DialogFrame::makeText(const QString &text) {
    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void DialogFrame::setBodyText(const QString &text) {
    QLabel *label = makeText(text);
    label->setObjectName("dialogText");
    setBody(label);
}

QPushButton *DialogFrame::addButton(const QString &text, std::function<void()> onClicked) {
    // A button reads '&' as a shortcut mark: doubled, it shows as itself.
    auto *button = new QPushButton(QString(text).replace('&', "&&"), this);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(true);  // Enter presses the focused button, as Space does
    connect(button, &QPushButton::clicked, this, [onClicked = std::move(onClicked)] { onClicked(); });
    buttonRow_->addWidget(button);
    button->show();
    return button;
}

void DialogFrame::clearButtons() {
    // The stretch that pushes the buttons to the right stays first.
    while (buttonRow_->count() > 1) {
        QLayoutItem *item = buttonRow_->takeAt(1);
        if (item->widget()) discard(item->widget());
        delete item;
    }
}

// A wrapped label asks for little width, which would make a long text a tall,
// narrow card: the card asks for the width its texts take on one line (within
// limits), and wraps them when the window gives it less.
QSize DialogFrame::sizeHint() const {
    int textWidth = 0;
    for (const QLabel *label : findChildren<QLabel *>()) {
        if (label->wordWrap() && label->isVisibleTo(this)) {
            textWidth = std::max(textWidth, label->fontMetrics().horizontalAdvance(label->text()));
        }
    }
    const QMargins margins = layout_->contentsMargins();
    const int width = std::clamp(std::max(QFrame::sizeHint().width(), textWidth + margins.left() + margins.right()),
                                 minimumWidth(), maximumWidth());
    const int height = heightForWidth(width);
    return {width, height >= 0 ? height : QFrame::sizeHint().height()};
}


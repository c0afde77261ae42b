/*
 * Builds a card as one vertical column: a header row of title texts, bookmark and extra controls,
 * a one-pixel divider, a stack of info lines, a stretch, then an action row. The header, info-line
 * and action-row layouts are kept as members, so subclasses can keep adding to them after
 * construction. The stretch above the action row holds the buttons at the bottom, and the row's
 * leading stretch pushes them to the right.
 */
#include "widgets/list_card.h"

#include "app_style.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int headerIconSize = 24;
constexpr int lineIconSize = 18;
constexpr int buttonIconSize = 18;
// As high as a header's icon button, so that cards with and without one, side by
// side in a grid, have their titles and dividers on one line.
constexpr int headerMinimumHeight = 36;

// A grey icon, drawn at `size` and fixed to that size, so that it never grows with its row.
QLabel *iconLabel(MaterialIcon icon, int size, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setPixmap(materialIcon(icon, QColor(AppStyle::iconColor)).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}
}  // namespace

ListCard::ListCard(const QString &title, const QString &subtitle, QWidget *parent)
    : QFrame(parent), header_(new QHBoxLayout), infoLines_(new QVBoxLayout), actionRow_(new QHBoxLayout) {
    AppStyle::setRole(this, "listCard");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 10, 12);
    column->setSpacing(6);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = new ElidedLabel(title, 1, this);
    titleLabel->setObjectName("cardTitle");
    AppStyle::setRole(titleLabel, "cardTitle");
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto *subtitleLabel = new ElidedLabel(subtitle, 2, this);
        subtitleLabel->setObjectName("cardSubtitle");
        AppStyle::setRole(subtitleLabel, "cardSubtitle");
        texts->addWidget(subtitleLabel);
    }
    header_->setSpacing(4);
    // The strut holds the header at least 36 px high, even with no control in it.
    header_->addStrut(headerMinimumHeight);
    // Centres the title and subtitle vertically within the taller header.
    texts->setAlignment(Qt::AlignVCenter);
    // The texts take all the spare width, so the bookmark and the controls stay at the right end.
    header_->addLayout(texts, 1);
    // The bookmark goes in before any control, so addHeaderControl always places controls after
    // it.
    header_->addWidget(iconLabel(MaterialIcon::Bookmark, headerIconSize, this), 0, Qt::AlignVCenter);
    column->addLayout(header_);

    auto *divider = new QFrame(this);
    AppStyle::setRole(divider, "divider");
    divider->setFixedHeight(1);
    column->addWidget(divider);

    infoLines_->setSpacing(4);
    column->addLayout(infoLines_);
    // The stretch takes all the spare height, so cards of uneven content still line their buttons
    // up at the bottom.
    column->addStretch(1);

    actionRow_->addStretch(1);
    column->addLayout(actionRow_);
}

void ListCard::addHeaderControl(QWidget *control) { header_->addWidget(control, 0, Qt::AlignVCenter); }

void ListCard::addInfoLine(MaterialIcon icon, const QString &text) {
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    // The icon is kept at its fixed size; the text takes the rest of the line and is elided to one
    // line.
    line->addWidget(iconLabel(icon, lineIconSize, this));
    auto *label = new ElidedLabel(text, 1, this);
    line->addWidget(label, 1);
    infoLines_->addLayout(line);
}

QPushButton *ListCard::setActionButton(MaterialIcon icon, const QString &text, bool enabled) {
    auto *button = new QPushButton(text, this);
    button->setObjectName("cardAction");
    button->setAccessibleName(text);
    AppStyle::setRole(button, "raised");
    // A disabled button is drawn grey, where a white icon would vanish.
    button->setIcon(materialIcon(icon, enabled ? QColor(Qt::white) : QColor(AppStyle::iconColor)));
    button->setIconSize(QSize(buttonIconSize, buttonIconSize));
    button->setEnabled(enabled);
    // The "unavailable" state lets the style tell a disabled action apart as well.
    AppStyle::setStyleState(button, "unavailable", !enabled);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(true);  // Enter presses the focused button, as Space does
    actionRow_->addWidget(button);
    return button;
}

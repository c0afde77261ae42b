#include "widgets/card_grid.h"

#include "app_style.h"

#include <QGridLayout>
#include <QVBoxLayout>

CardGrid::CardGrid(QWidget *parent) : QScrollArea(parent), grid_(new QGridLayout) {
    setObjectName("cardGrid");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);  // the keyboard goes to the cards' controls, which the area scrolls into view

    auto *content = new QWidget;
    AppStyle::setRole(content, "page");
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(spacing, spacing, spacing, spacing);
    grid_->setSpacing(spacing);
    for (int c = 0; c < columns; ++c) grid_->setColumnStretch(c, 1);
    column->addLayout(grid_);
    column->addStretch(1);  // the rows keep their height and stay at the top
    setWidget(content);
}

void CardGrid::addCard(QWidget *card) {
    card->setFixedHeight(cellHeight);
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);  // the columns stay equal whatever the texts
    grid_->addWidget(card, count_ / columns, count_ % columns);
    ++count_;
}

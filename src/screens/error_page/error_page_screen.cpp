/*
 * Builds a full-page error as one centred column: equal stretches above and below keep the icon,
 * title, message and button in the middle of the page. The labels wrap and can be selected with
 * the mouse, so the detail can be copied. "Go Back" asks the enclosing Navigator to close the
 * route that holds the page; with no navigator the button does nothing.
 */
#include "screens/error_page/error_page_screen.h"

#include "app_style.h"
#include "platform/navigator.h"
#include "widgets/enclosing_route.h"
#include "widgets/material_icon.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int iconSize = 100;

// Title and message share alignment, wrapping and mouse selection; only the style role differs.
QLabel *centredLabel(const QString &text, const char *role, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    AppStyle::setRole(label, role);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
}  // namespace

ErrorPage::ErrorPage(const QString &title, const QString &message, QWidget *parent) : QWidget(parent) {
    setObjectName("errorPage");
    AppStyle::setRole(this, "page");

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);

    auto *icon = new QLabel(this);
    // The icon is drawn once at 100 by 100 pixels in the error colour.
    icon->setPixmap(materialIcon(MaterialIcon::ErrorOutline, QColor(AppStyle::errorColor)).pixmap(iconSize, iconSize));
    icon->setAccessibleName("Error");
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto *titleLabel = centredLabel(title, "title18", this);
    titleLabel->setObjectName("errorTitle");
    column->addWidget(titleLabel);
    auto *messageLabel = centredLabel(message, "bold16", this);
    messageLabel->setObjectName("errorMessage");
    column->addWidget(messageLabel);

    auto *goBack = new QPushButton("Go Back", this);
    goBack->setAccessibleName("Go Back");
    AppStyle::setRole(goBack, "raised");
    goBack->setCursor(Qt::PointingHandCursor);
    // The navigator and route are looked up at click time, so they are those of wherever the page
    // sits by then.
    connect(goBack, &QPushButton::clicked, this, [this] {
        if (auto *navigator = Navigator::of(this)) navigator->close(enclosingRoute(this));
    });
    // Added to the layout spacing of 12, this leaves 24 between the message and the button.
    column->addSpacing(12);
    column->addWidget(goBack, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

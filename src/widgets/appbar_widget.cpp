#include "widgets/appbar_widget.h"

#include "app_style.h"
#include "platform/navigator.h"
#include "widgets/confirm_close_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/enclosing_route.h"
#include "widgets/material_icon.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

constexpr int iconSize = 24;

QToolButton *iconButton(MaterialIcon icon, const QString &name, QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setIcon(materialIcon(icon, QColor(0x1F, 0x1F, 0x1F)));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Whether the route holding `widget` has another route beneath it to go back to.
bool canGoBack(QWidget *widget) {
    const Navigator *navigator = Navigator::of(widget);
    const QWidget *route = enclosingRoute(widget);
    if (!navigator || !route) return false;
    for (int i = 1; i < navigator->routeCount(); ++i) {
        if (navigator->routeAt(i) == route) return true;
    }
    return false;
}

}  // namespace

AppBarWidget::AppBarWidget(const QString &title, bool showBackButton, QWidget *parent)
    : QWidget(parent),
      showBackButton_(showBackButton),
      backButton_(iconButton(MaterialIcon::ArrowBack, "Back", this)),
      layout_(new QHBoxLayout(this)) {
    AppStyle::setRole(this, "appBar");
    // 56 high, and higher only when a long title needs more lines (a large zoom).
    setMinimumHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    layout_->setContentsMargins(8, 0, 8, 0);
    layout_->setSpacing(8);

    backButton_->hide();
    connect(backButton_, &QToolButton::clicked, this, [this] {
        if (auto *navigator = Navigator::of(this)) navigator->close(enclosingRoute(this));
    });
    layout_->addWidget(backButton_);

    // A long title (an exam's) wraps onto further lines on a narrow screen or at a
    // large zoom; only past four lines is it cut, with an ellipsis, never mid-word.
    auto *titleLabel = new ElidedLabel(title, 4, this);
    titleLabel->setObjectName("appBarTitle");
    AppStyle::setRole(titleLabel, "appBarTitle");
    layout_->addSpacing(8);
    layout_->addWidget(titleLabel, 1, Qt::AlignVCenter);

    auto *closeButton = iconButton(MaterialIcon::Close, "Close App", this);
    closeButton->setObjectName("closeAppButton");
    connect(closeButton, &QToolButton::clicked, this, [this] { showCloseDialog(this, onExit_); });
    layout_->addWidget(closeButton);
}

void AppBarWidget::addTrailingWidget(QWidget *widget) { layout_->insertWidget(layout_->count() - 1, widget); }

// The page is in its navigator only once it is shown, so the back control is decided here.
void AppBarWidget::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    backButton_->setVisible(showBackButton_ && canGoBack(this));
}

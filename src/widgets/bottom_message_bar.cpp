#include "widgets/bottom_message_bar.h"

#include "app_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int slideMs = 250;
}

BottomMessageBar::BottomMessageBar(const QString &text, const QString &actionText,
                                   std::chrono::milliseconds duration, QWidget *host)
    : QFrame(host), timer_(new QTimer(this)) {
    for (BottomMessageBar *earlier : host->findChildren<BottomMessageBar *>(Qt::FindDirectChildrenOnly)) {
        if (earlier != this) earlier->dismiss();
    }
    setObjectName("bottomMessageBar");
    AppStyle::setRole(this, "messageBar");

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 6, 12, 6);
    auto *label = new QLabel(text, this);
    AppStyle::setRole(label, "messageBarText");
    row->addWidget(label, 1);
    auto *action = new QPushButton(actionText, this);
    action->setAccessibleName(actionText);
    action->setCursor(Qt::PointingHandCursor);
    action->setAutoDefault(true);  // Enter presses it, as Space does
    AppStyle::setRole(action, "messageBarAction");
    connect(action, &QPushButton::clicked, this, &BottomMessageBar::dismiss);
    row->addWidget(action);

    timer_->setSingleShot(true);
    timer_->setInterval(duration);
    connect(timer_, &QTimer::timeout, this, &BottomMessageBar::dismiss);
    timer_->start();

    slide_.setDuration(slideMs);
    slide_.setStartValue(0.0);
    slide_.setEndValue(1.0);
    slide_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { place(value.toReal()); });

    hostBottomMargin_ = host->contentsMargins().bottom();
    host->installEventFilter(this);
    place(0.0);
    show();
    raise();
    slide_.start();
}

void BottomMessageBar::dismiss() {
    timer_->stop();
    parent()->removeEventFilter(this);  // giving the strip back resizes the page's contents
    reserve(0);
    hide();
    deleteLater();
}

// Follows the page as it is resized.
bool BottomMessageBar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parent() && event->type() == QEvent::Resize) place(slide_.currentValue().toReal());
    return QFrame::eventFilter(watched, event);
}

// `shown` 0 is just below the page's bottom edge, 1 fully in view.
void BottomMessageBar::place(qreal shown) {
    const QWidget *host = parentWidget();
    const int height = sizeHint().height();
    const int inView = qRound(shown * height);
    setGeometry(0, host->height() - inView, host->width(), height);
    reserve(inView);
}

// The page lays its contents out above the part of the bar in view, so the bar
// covers none of its controls.
void BottomMessageBar::reserve(int height) {
    QWidget *host = parentWidget();
    QMargins margins = host->contentsMargins();
    margins.setBottom(hostBottomMargin_ + height);
    host->setContentsMargins(margins);
}

#include "widgets/circular_progress_indicator.h"

#include "app_style.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {
constexpr int cycleMs = 1333;  // one grow-and-shrink of the arc, as in the material indicator
constexpr qreal strokeWidth = 4;
}  // namespace

CircularProgressIndicator::CircularProgressIndicator(int diameter, QWidget *parent) : QWidget(parent) {
    setFixedSize(diameter, diameter);
    setAccessibleName("Loading");
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    animation_.setDuration(cycleMs);
    animation_.setLoopCount(-1);
    connect(&animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void CircularProgressIndicator::paintEvent(QPaintEvent *) {
    const qreal t = animation_.currentValue().toReal();
    // The arc spans 20° to 290°: its head runs ahead in the first half of the cycle
    // and its tail catches up in the second, while the whole turns 450°, so that the
    // tail ends the cycle a whole number of turns from where it began.
    const qreal span = 20 + 270 * std::sin(std::numbers::pi * t);
    const qreal start = 450 * t + (t > 0.5 ? 270 * (1 - std::sin(std::numbers::pi * t)) : 0);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen{QColor(AppStyle::primaryColor), strokeWidth};
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const QRectF arc = QRectF(rect()).adjusted(strokeWidth / 2, strokeWidth / 2, -strokeWidth / 2, -strokeWidth / 2);
    // Qt counts angles anticlockwise in sixteenths of a degree; the indicator turns clockwise.
    painter.drawArc(arc, qRound(-start * 16) + 90 * 16, qRound(-span * 16));
}

void CircularProgressIndicator::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    animation_.start();
}

void CircularProgressIndicator::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    animation_.stop();
}

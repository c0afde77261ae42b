/*
 * Paints a loading placeholder of boxes filled with one slanted gradient, whose centre moves with
 * a looping animation from 0 to 1. Each change of the animation's value calls update, so each step
 * repaints the widget. The animation starts when the widget is shown and stops when it is hidden.
 */
#include "widgets/shimmer_loading.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int columns = 3;
constexpr int rows = 2;
constexpr int boxHeight = 250;
constexpr int spacing = 10;
constexpr int margin = 10;  // as the loaded grid's, so the cards take the boxes' places
constexpr int periodMs = 1500;
// Two rows of 250 with one gap of 10: 510 px.
constexpr int gridHeight = rows * boxHeight + (rows - 1) * spacing;
const QColor baseColor(0xE0, 0xE0, 0xE0);
const QColor highlightColor(0xF5, 0xF5, 0xF5);
}  // namespace

ShimmerLoading::ShimmerLoading(QWidget *parent) : QWidget(parent) {
    setObjectName("shimmerLoading");
    setAccessibleName("Loading");
    sweep_.setStartValue(0.0);
    sweep_.setEndValue(1.0);
    sweep_.setDuration(periodMs);
    // A loop count of −1 repeats the sweep until it is stopped.
    sweep_.setLoopCount(-1);
    connect(&sweep_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

// Boxes as wide as they are high, 3 × 250 = 750 across, and 510 + 20 = 530 high.
QSize ShimmerLoading::sizeHint() const { return {columns * boxHeight, gridHeight + 2 * margin}; }

// Narrow widths are allowed, since the box width follows the widget's width; the height stays at
// the full grid's.
QSize ShimmerLoading::minimumSizeHint() const { return {columns * 2 * spacing, gridHeight + 2 * margin}; }

void ShimmerLoading::paintEvent(QPaintEvent *) {
    const QRect area = rect().adjusted(margin, margin, -margin, -margin);
    // Three boxes share the width left after two gaps: an area 760 wide gives (760 − 20) / 3 ≈
    // 246.7 each.
    const qreal boxWidth = (area.width() - (columns - 1) * spacing) / qreal(columns);
    // Centres the grid vertically; in an area shorter than 510 px, top falls above it and the
    // boxes are clipped.
    const qreal top = area.top() + (area.height() - gridHeight) / 2.0;

    // One band for the whole grid, slanted, travelling from beyond the left edge
    // to beyond the right one, so that it passes over the boxes in turn.
    const qreal band = area.width() / 3.0;
    // The centre runs from −band to width + band: in an area 760 wide the band is about 253.3, so
    // a widget 780 wide moves the centre from about −253 to about 1033.
    const qreal centre = -band + sweep_.currentValue().toReal() * (width() + 2 * band);
    // The gradient line slopes down half the grid height, which slants the band; beyond its ends
    // the base colour fills the boxes.
    QLinearGradient gradient(centre - band, top, centre + band, top + gridHeight / 2.0);
    gradient.setColorAt(0.0, baseColor);
    gradient.setColorAt(0.5, highlightColor);
    gradient.setColorAt(1.0, baseColor);

    QPainter painter(this);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QRectF box(area.left() + column * (boxWidth + spacing), top + row * (boxHeight + spacing), boxWidth,
                             boxHeight);
            painter.fillRect(box, gradient);
        }
    }
}

void ShimmerLoading::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    sweep_.start();
}

void ShimmerLoading::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    sweep_.stop();
}

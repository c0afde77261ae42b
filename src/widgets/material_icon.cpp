#include "widgets/material_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>

namespace {

// Every shape is laid out on the 24-unit grid of the material symbols.
QPainterPath stroke(const QPainterPath &line, qreal width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    auto it = points.begin();
    path.moveTo(*it);
    for (++it; it != points.end(); ++it) path.lineTo(*it);
    return path;
}

QPainterPath circle(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath eye() {
    QPainterPath outline;
    outline.moveTo(1, 12);
    outline.cubicTo(4, 5, 20, 5, 23, 12);
    outline.cubicTo(20, 19, 4, 19, 1, 12);
    return outline.subtracted(circle({12, 12}, 4.5)).united(circle({12, 12}, 2.6));
}

QPainterPath shape(MaterialIcon icon) {
    switch (icon) {
    case MaterialIcon::Close:
        return stroke(polyline({{6, 6}, {18, 18}}), 2).united(stroke(polyline({{18, 6}, {6, 18}}), 2));
    case MaterialIcon::ArrowBack:
        return stroke(polyline({{20, 12}, {4.5, 12}}), 2).united(stroke(polyline({{11, 5}, {4, 12}, {11, 19}}), 2));
    case MaterialIcon::Person: {
        QPainterPath body;
        body.addRoundedRect(QRectF(4, 13.5, 16, 12), 7, 7);
        QPainterPath clip;
        clip.addRect(0, 0, 24, 20);
        return circle({12, 8}, 4).united(body.intersected(clip));
    }
    case MaterialIcon::Lock: {
        QPainterPath body;
        body.addRoundedRect(QRectF(5, 10, 14, 11), 2, 2);
        QPainterPath shackle;
        shackle.moveTo(8, 10.5);
        shackle.lineTo(8, 7);
        shackle.arcTo(QRectF(8, 3, 8, 8), 180, -180);
        shackle.lineTo(16, 10.5);
        return body.subtracted(circle({12, 15.5}, 1.6)).united(stroke(shackle, 2));
    }
    case MaterialIcon::Visibility:
        return eye();
    case MaterialIcon::VisibilityOff: {
        const QPainterPath slash = polyline({{3, 3}, {21, 21}});
        return eye().subtracted(stroke(slash, 4.5)).united(stroke(slash, 2));
    }
    case MaterialIcon::CheckCircle:
        return circle({12, 12}, 10).subtracted(stroke(polyline({{7, 12.5}, {10.5, 16}, {17, 9}}), 2.2));
    case MaterialIcon::ErrorOutline: {
        QPainterPath mark;
        mark.addRoundedRect(QRectF(11, 6.5, 2, 7), 1, 1);
        mark.addEllipse(QPointF(12, 16.5), 1.2, 1.2);
        return circle({12, 12}, 10).subtracted(circle({12, 12}, 8)).united(mark);
    }
    }
    return {};
}

// Paints on demand, so each requested size and scale is drawn rather than scaled.
class MaterialIconEngine : public QIconEngine {
public:
    MaterialIconEngine(MaterialIcon icon, QColor color) : icon_(icon), color_(color) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        QColor color = color_;
        if (mode == QIcon::Disabled) color.setAlphaF(0.38f);
        painter->setBrush(color);
        const qreal side = std::min(rect.width(), rect.height());
        painter->translate(QRectF(rect).center() - QPointF(side / 2, side / 2));
        painter->scale(side / 24.0, side / 24.0);
        painter->drawPath(shape(icon_));
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new MaterialIconEngine(icon_, color_); }

private:
    MaterialIcon icon_;
    QColor color_;
};

}  // namespace

QIcon materialIcon(MaterialIcon icon, const QColor &color) { return QIcon(new MaterialIconEngine(icon, color)); }

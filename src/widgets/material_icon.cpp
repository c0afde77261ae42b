/*
 * Draws each material symbol as a filled QPainterPath on a 24-unit grid, made from strokes,
 * ellipses and polygons joined by union and subtraction. An icon engine holds the symbol and its
 * colour; at paint time it scales the grid to the smaller side of the requested rectangle and
 * centres it there. Pixmaps are painted fresh at each size and device pixel ratio. materialIcon
 * wraps a new engine in a QIcon, which owns it.
 */
#include "widgets/material_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Every shape is laid out on the 24-unit grid of the material symbols.
QPainterPath stroke(const QPainterPath &line, qreal width) {
    // Turns a line into a filled outline of the given width with round ends and joins, because the
    // engine paints with a brush and no pen.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

// Expects at least one point: the first is dereferenced before the loop.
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
    // A hole of radius 4.5 with a pupil of radius 2.6 in it leaves a clear ring 1.9 units wide
    // around the pupil.
    return outline.subtracted(circle({12, 12}, 4.5)).united(circle({12, 12}, 2.6));
}

QPainterPath shape(MaterialIcon icon) {
    switch (icon) {
    case MaterialIcon::Close:
        // Two 2-unit strokes across the diagonals, joined into one path.
        return stroke(polyline({{6, 6}, {18, 18}}), 2).united(stroke(polyline({{18, 6}, {6, 18}}), 2));
    case MaterialIcon::ArrowBack:
        return stroke(polyline({{20, 12}, {4.5, 12}}), 2).united(stroke(polyline({{11, 5}, {4, 12}, {11, 19}}), 2));
    case MaterialIcon::Person: {
        QPainterPath body;
        // The body runs from y 13.5 to 25.5 and is clipped at y 20, so only its rounded shoulders
        // show below the head.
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
        // Runs from the left side up over an arch that goes clockwise from 180 to 0 degrees,
        // through the top of the 8-unit circle, to the right side; the whole line is stroked 2
        // units wide.
        shackle.arcTo(QRectF(8, 3, 8, 8), 180, -180);
        shackle.lineTo(16, 10.5);
        // The keyhole is cut out of the body before the shackle is joined on.
        return body.subtracted(circle({12, 15.5}, 1.6)).united(stroke(shackle, 2));
    }
    case MaterialIcon::Visibility:
        return eye();
    case MaterialIcon::VisibilityOff: {
        const QPainterPath slash = polyline({{3, 3}, {21, 21}});
        // A 4.5-unit gap cut under a 2-unit slash leaves 1.25 units of clear space on each side of
        // the slash.
        return eye().subtracted(stroke(slash, 4.5)).united(stroke(slash, 2));
    }
    case MaterialIcon::CheckCircle:
        // The tick is cut out of a filled disc, so it shows in the background colour.
        return circle({12, 12}, 10).subtracted(stroke(polyline({{7, 12.5}, {10.5, 16}, {17, 9}}), 2.2));
    case MaterialIcon::ErrorOutline: {
        QPainterPath mark;
        mark.addRoundedRect(QRectF(11, 6.5, 2, 7), 1, 1);
        mark.addEllipse(QPointF(12, 16.5), 1.2, 1.2);
        // A ring 2 units wide, with the exclamation mark filled inside it.
        return circle({12, 12}, 10).subtracted(circle({12, 12}, 8)).united(mark);
    }
    case MaterialIcon::Warning: {
        QPainterPath inside;
        inside.addPolygon(QPolygonF({{12, 3.5}, {2.5, 20}, {21.5, 20}}));
        inside.closeSubpath();
        // The round-cornered outline is a stroke; the inside fills up to it.
        const QPainterPath triangle = stroke(polyline({{12, 3.5}, {2.5, 20}, {21.5, 20}, {12, 3.5}}), 2).united(inside);
        QPainterPath mark;
        mark.addRoundedRect(QRectF(11, 9, 2, 6), 1, 1);
        mark.addEllipse(QPointF(12, 17.2), 1.2, 1.2);
        // The mark is cut out of the filled triangle.
        return triangle.subtracted(mark);
    }
    case MaterialIcon::Timer: {
        // A ring 2 units wide centred below the middle of the grid, to leave room for the button
        // on top.
        QPainterPath parts = circle({12, 13.5}, 8.5).subtracted(circle({12, 13.5}, 6.5));
        parts.addRoundedRect(QRectF(9, 1.5, 6, 2), 1, 1);
        return parts.united(stroke(polyline({{12, 13.5}, {12, 9}}), 2))
            .united(stroke(polyline({{18.2, 6.8}, {19.6, 5.4}}), 2));
    }
    case MaterialIcon::ArrowForward:
        return stroke(polyline({{4, 12}, {19.5, 12}}), 2).united(stroke(polyline({{13, 5}, {20, 12}, {13, 19}}), 2));
    case MaterialIcon::Check:
        return stroke(polyline({{5, 12.5}, {9.5, 17}, {19, 7}}), 2.2);
    case MaterialIcon::Bookmark:
        // A closed outline that is filled whole, with a notch at its foot.
        return polyline({{6, 3}, {18, 3}, {18, 21}, {12, 17.5}, {6, 21}, {6, 3}});
    case MaterialIcon::Assignment: {
        QPainterPath board;
        board.addRoundedRect(QRectF(4, 4, 16, 18), 2, 2);
        QPainterPath lines = stroke(polyline({{8, 10}, {16, 10}}), 1.6);
        lines.addPath(stroke(polyline({{8, 13.5}, {16, 13.5}}), 1.6));
        lines.addPath(stroke(polyline({{8, 17}, {13, 17}}), 1.6));
        QPainterPath clip;
        clip.addRoundedRect(QRectF(9, 1.5, 6, 4), 1.5, 1.5);
        return board.subtracted(lines).united(clip);
    }
    case MaterialIcon::ListBulleted: {
        QPainterPath list;
        for (const qreal y : {6.0, 12.0, 18.0}) {
            list.addEllipse(QPointF(4.5, y), 1.5, 1.5);
            list.addPath(stroke(polyline({{8.5, y}, {21, y}}), 2));
        }
        return list;
    }
    case MaterialIcon::Star: {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {  // alternating outer and inner points
            const qreal radius = i % 2 == 0 ? 10.5 : 4.5;
            // Starts at the top (−90°) and steps 36°: with the centre at y 12.8, the top point
            // lands at y 2.3 and the two lower outer points at about y 21.3.
            const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const QPointF point(12 + radius * std::cos(angle), 12.8 + radius * std::sin(angle));
            if (i == 0) star.moveTo(point);
            else star.lineTo(point);
        }
        star.closeSubpath();
        return star;
    }
    case MaterialIcon::Schedule:
        return circle({12, 12}, 10)
            .subtracted(circle({12, 12}, 8))
            .united(stroke(polyline({{12, 7}, {12, 12}, {15.5, 14.5}}), 1.8));
    case MaterialIcon::Send:
        // One closed outline whose inner points at x 2 cut the notch of the plane.
        return polyline({{2, 21}, {23, 12}, {2, 3}, {2, 10}, {17, 12}, {2, 14}, {2, 21}});
    case MaterialIcon::MoreVert:
        return circle({12, 5.5}, 2).united(circle({12, 12}, 2)).united(circle({12, 18.5}, 2));
    }
    // A value outside the enum draws nothing.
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
        // A disabled icon keeps its colour at 38% opacity.
        if (mode == QIcon::Disabled) color.setAlphaF(0.38f);
        painter->setBrush(color);
        // The grid is fitted to the shorter side and centred: a rect 48×32 at the origin gives
        // side 32, an offset of (8, 0) and a scale of 32/24.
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
        // Allocated in device pixels and tagged with the ratio, so painting in logical units fills
        // it: 24×24 at scale 2 gives 48×48 pixels.
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap's contents are undefined, so the space around the shape is cleared to
        // transparent first.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // Copies the symbol and colour, so that a copied icon draws the same thing.
    QIconEngine *clone() const override { return new MaterialIconEngine(icon_, color_); }

private:
    MaterialIcon icon_;
    QColor color_;
};

}  // namespace

// Each call makes a new engine for the symbol and colour.
QIcon materialIcon(MaterialIcon icon, const QColor &color) { return QIcon(new MaterialIconEngine(icon, color)); }

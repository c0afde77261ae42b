/*
 * Draws its text itself, laid out by QTextLayout into at most maxLines_ lines with the last one
 * elided, and reports the height of those lines for any width so layouts can give it the room it
 * needs. Painting, heightForWidth and sizeHint all go through shownLines, so measuring and drawing
 * share the same line breaks.
 */
#include "widgets/elided_label.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

// A maxLines below 1 is taken as 1. The Ignored width policy with height-for-width lets the layout
// choose the width and then ask for the height.
ElidedLabel::ElidedLabel(const QString &text, int maxLines, QWidget *parent)
    : QLabel(text, parent), maxLines_(std::max(1, maxLines)) {
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList ElidedLabel::shownLines(int width) const {
    const QString full = text();
    QStringList lines;
    QTextLayout layout(full, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() + 1 == maxLines_) {
            // The last line allowed takes all that is left, cut to fit.
            lines << fontMetrics().elidedText(full.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << full.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int ElidedLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int lines = std::max<int>(1, shownLines(width - margins.left() - margins.right()).size());
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize ElidedLabel::sizeHint() const {
    // The preferred width is the whole text on one line, plus the margins.
    const int width = fontMetrics().horizontalAdvance(text()) + contentsMargins().left() + contentsMargins().right();
    return {width, heightForWidth(width)};
}

// A width of 0 lets a layout squeeze the label freely; one line is the least height.
QSize ElidedLabel::minimumSizeHint() const { return {0, fontMetrics().lineSpacing()}; }

void ElidedLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    int top = area.top();
    for (const QString &line : shownLines(area.width())) {
        painter.drawText(QRect(area.left(), top, area.width(), fontMetrics().lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        top += fontMetrics().lineSpacing();
    }
}

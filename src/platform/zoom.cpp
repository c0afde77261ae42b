/*
 * Keeps one process-wide zoom level, an index into Zoom::levels, and changes it from
 * application-wide shortcuts or from setPercent. Every change goes through apply, which sets the
 * scale factor of the window's screen, fits the window to that screen again and emits changed.
 * Nothing changes until install has given it a window.
 */
#include "platform/zoom.h"

#include <QScreen>
#include <QShortcut>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {
constexpr int levelCount = static_cast<int>(std::size(Zoom::levels));
}

Zoom &Zoom::instance() {
    static Zoom *zoom = new Zoom();  // lives as long as the process
    return *zoom;
}

void Zoom::install(QWidget *window) {
    window_ = window;
    // Each shortcut belongs to the window and calls the singleton's slot; the application-wide
    // context makes the keys work whichever widget holds the focus.
    const auto add = [window](QList<QKeySequence> keys, void (Zoom::*action)()) {
        auto *shortcut = new QShortcut(window);
        shortcut->setKeys(keys);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, &Zoom::instance(), action);
    };
    // Ctrl = too: on most keyboards "+" needs Shift.
    add({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, &Zoom::zoomIn);
    add({QKeySequence::ZoomOut}, &Zoom::zoomOut);
    add({QKeySequence(Qt::CTRL | Qt::Key_0)}, &Zoom::reset);
}

// Clamped at the last level: at 200 % this asks for the same level again, which apply ignores.
void Zoom::zoomIn() { apply(std::min(level_ + 1, levelCount - 1)); }

void Zoom::zoomOut() { apply(std::max(level_ - 1, 0)); }

void Zoom::reset() { apply(0); }

void Zoom::setPercent(int percent) {
    // The level at the smallest distance from `percent`: 160 gives 150 (10 against 15), and 300
    // gives 200.
    const auto nearest = std::min_element(std::begin(levels), std::end(levels),
                                          [percent](int a, int b) { return std::abs(a - percent) < std::abs(b - percent); });
    apply(static_cast<int>(nearest - std::begin(levels)));
}

void Zoom::apply(int level) {
    // The same level or no window: nothing is changed and `changed` is not emitted.
    if (level == level_ || !window_) return;
    level_ = level;
    QScreen *screen = window_->screen();
    // The factor is the percentage as a fraction, e.g. 150 gives 1.5.
    QHighDpiScaling::setScreenFactor(screen, percent() / 100.0);
    // The screen now holds fewer (larger) units: the full-screen window covers it again.
    window_->setGeometry(screen->geometry());
    Q_EMIT changed(percent());
}

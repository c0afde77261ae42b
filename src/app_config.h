#pragma once

#include <QColor>

// Drawing constants of the list cards.
struct AppConfig {
    // All four corners rounded with radius 4.
    static constexpr int defaultBorderRadius = 4;
    // A solid line of width 1 on all four sides, grey at 50 % opacity.
    static constexpr int defaultBorderWidth = 1;
    static QColor defaultBorderColor() { return QColor(128, 128, 128, 128); }
};

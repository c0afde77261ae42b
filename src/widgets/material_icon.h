#pragma once

#include <QColor>
#include <QIcon>

// The few material symbols the application shows, drawn as vectors so they stay
// sharp at every size and screen scale.
enum class MaterialIcon {
    Close,          // a cross
    ArrowBack,      // the back control
    Person,
    Lock,
    Visibility,     // an open eye
    VisibilityOff,  // a crossed-out eye
    CheckCircle,
    ErrorOutline,   // an exclamation mark in a round outline
    Warning,        // an exclamation mark in a triangle
    Timer,          // a stopwatch
    ArrowForward,
    Check,          // a tick
    Bookmark,
    Assignment,     // a clipboard with lines
    ListBulleted,
    Star,
    Schedule,       // a clock face
    Send,           // a paper plane
    MoreVert,       // three dots, one above the other
};

QIcon materialIcon(MaterialIcon icon, const QColor &color);

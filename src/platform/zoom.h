#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Zoom for everything the window shows: Ctrl + and Ctrl − step from 100 % to 200 %,
// Ctrl 0 goes back to 100 %. The zoom scales the window's screen as the desktop's own
// scale factor does (on top of it), so text, icons, borders and every fixed size grow
// together and layouts reflow; the full-screen window is fitted to the screen again.
// Kept until the application closes.
class Zoom : public QObject {
    Q_OBJECT
public:
    static constexpr int levels[] = {100, 125, 150, 175, 200};

    static Zoom &instance();

    // Adds the shortcuts to `window`, the application's one top-level window.
    void install(QWidget *window);

    int percent() const { return levels[level_]; }
    void zoomIn();
    void zoomOut();
    void reset();
    void setPercent(int percent);  // the nearest level

Q_SIGNALS:
    void changed(int percent);

private:
    Zoom() = default;
    void apply(int level);

    QPointer<QWidget> window_;
    int level_ = 0;
};

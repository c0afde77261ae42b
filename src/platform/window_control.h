#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

// Notified of the window's focus loss and of its closing.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual void onWindowBlur() = 0;
    // The window is closing, by any way (ours or the desktop's); work started here
    // is waited for before the process ends.
    virtual void onWindowClose() {}
};

// Control over the application's single top-level window: prepare it (no title bar,
// centred, full screen, transparent background, in the taskbar), show, focus, close,
// and tell listeners when the application loses the focus to another application.
// The application's own dialogs live inside the window, so they never count.
class WindowControl : public QObject {
    Q_OBJECT
public:
    static WindowControl &instance();

    // Applies the window options to `window`, then runs `onReady` on the next turn
    // of the event loop; `onReady` usually shows and then focuses the window.
    void prepare(QWidget *window, std::function<void()> onReady);
    void show();
    // Runs `work` once, when the shown window is first exposed, just before it draws its
    // first frame: what `work` queues runs once that frame is on screen.
    void whenFirstExposed(std::function<void()> work);
    void focus();
    // Closes the window, which ends the application.
    void close();

    QWidget *window() const { return window_; }

    void addListener(WindowListener *listener);
    void removeListener(WindowListener *listener);

    // Delivers a focus loss to every listener. Called when the application stops
    // being the active one; tests call it directly.
    void notifyFocusLost();

    // The longest the end of the process waits for running handlers after the window closed.
    static constexpr int drainTimeoutMs = 5000;

Q_SIGNALS:
    // The window has closed and the handlers that were running have finished (or the
    // wait timed out): the application may end now.
    void drained();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowControl();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void drain();
    void watchFirstExposure();
    void notifyClosing();
    void notify(void (WindowListener::*callback)());

    QPointer<QWidget> window_;
    std::function<void()> firstExposed_;
    std::vector<WindowListener *> listeners_;
    Qt::ApplicationState lastState_ = Qt::ApplicationActive;
};

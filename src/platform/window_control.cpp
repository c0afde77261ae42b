#include "platform/window_control.h"

#include "platform/pending_work.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <utility>

WindowControl &WindowControl::instance() {
    static WindowControl *control = new WindowControl();  // lives as long as the process
    return *control;
}

WindowControl::WindowControl() {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &WindowControl::onApplicationStateChanged);
}

void WindowControl::prepare(QWidget *window, std::function<void()> onReady) {
    window_ = window;
    window->installEventFilter(this);
    if (window->isFullScreen() || window->isMaximized() || window->isMinimized()) window->showNormal();
    window->setWindowFlag(Qt::FramelessWindowHint, true);  // no title bar
    window->setWindowFlag(Qt::Tool, false);                // stays in the taskbar
    window->setAttribute(Qt::WA_TranslucentBackground, true);
    if (QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
        // Without a window manager nobody honours the full-screen state: cover the screen ourselves.
        window->setGeometry(screen->geometry());
    }
    window->setWindowState(window->windowState() | Qt::WindowFullScreen);
    QTimer::singleShot(0, window, std::move(onReady));
}

void WindowControl::show() {
    if (!window_) return;
    window_->show();
    watchFirstExposure();  // the native window may be new
}

void WindowControl::whenFirstExposed(std::function<void()> work) {
    const QWindow *native = window_ ? window_->windowHandle() : nullptr;
    if (native && native->isExposed()) {
        work();
        return;
    }
    firstExposed_ = std::move(work);
    watchFirstExposure();
}

void WindowControl::watchFirstExposure() {
    QWindow *native = window_ ? window_->windowHandle() : nullptr;
    if (firstExposed_ && native) native->installEventFilter(this);
}

void WindowControl::focus() {
    if (!window_) return;
    window_->raise();
    window_->activateWindow();
}

void WindowControl::close() {
    if (window_) window_->close();
}

// Every way of closing the window (our own and the desktop's) passes here.
bool WindowControl::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window_ && event->type() == QEvent::Close) {
        notifyClosing();
        QTimer::singleShot(0, this, &WindowControl::drain);
    }
    if (event->type() == QEvent::Expose && window_ && watched == window_->windowHandle() &&
        window_->windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        if (auto work = std::exchange(firstExposed_, nullptr)) work();
    }
    return QObject::eventFilter(watched, event);
}

// Saves asked for just before the close (the exit confirmation's, the focus guard's)
// start on the next turns of the event loop: keep the loop turning until they are done.
void WindowControl::drain() {
    auto *poll = new QTimer(this);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    connect(poll, &QTimer::timeout, this, [this, poll, clock] {
        if (PendingWork::count() > 0 && clock->elapsed() < drainTimeoutMs) return;
        poll->deleteLater();
        Q_EMIT drained();
    });
    poll->start(10);
}

void WindowControl::addListener(WindowListener *listener) { listeners_.push_back(listener); }

void WindowControl::removeListener(WindowListener *listener) { std::erase(listeners_, listener); }

void WindowControl::notifyFocusLost() { notify(&WindowListener::onWindowBlur); }

void WindowControl::notifyClosing() { notify(&WindowListener::onWindowClose); }

void WindowControl::notify(void (WindowListener::*callback)()) {
    const auto listeners = listeners_;  // a listener may remove itself
    for (WindowListener *listener : listeners) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) (listener->*callback)();
    }
}

// Leaving the active state means another application took the focus; moving
// between the window's own pages and dialogs never changes this state.
void WindowControl::onApplicationStateChanged(Qt::ApplicationState state) {
    const bool wasActive = lastState_ == Qt::ApplicationActive;
    lastState_ = state;
    if (wasActive && state != Qt::ApplicationActive) notifyFocusLost();
}

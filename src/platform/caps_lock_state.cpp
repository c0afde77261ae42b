#include "platform/caps_lock_state.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

CapsLockState &CapsLockState::instance() {
    static CapsLockState state;
    return state;
}

CapsLockState::CapsLockState() : source_(readCapsLockIndicator) {}

void CapsLockState::refresh() {
    const bool on = source_();
    if (on == on_) return;
    on_ = on;
    Q_EMIT changed(on_);
}

void CapsLockState::setSource(Source source) { source_ = source ? std::move(source) : Source(readCapsLockIndicator); }

// The indicator is looked up by its name rather than by a bit position, which
// differs between keyboard layouts.
bool readCapsLockIndicator() {
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display) return false;
    const Atom name = XInternAtom(display, "Caps Lock", True);
    Bool on = False;
    if (name == None || !XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr)) return false;
    return on;
}

#pragma once

#include <QObject>

#include <functional>

// Whether Caps Lock is on, as the keyboard's indicator says. The state is read
// only when asked (`refresh`), when a password field gains the focus or takes a
// key, so nothing polls the display.
class CapsLockState : public QObject {
    Q_OBJECT
public:
    // Answers whether Caps Lock is on now.
    using Source = std::function<bool()>;

    static CapsLockState &instance();

    bool isOn() const { return on_; }
    // Reads the state again and emits `changed` when it differs from the last one.
    void refresh();
    // Where the state is read from: the display's keyboard unless replaced (tests
    // give their own); an empty source restores the display's.
    void setSource(Source source);

Q_SIGNALS:
    void changed(bool on);

private:
    CapsLockState();

    Source source_;
    bool on_ = false;
};

// The "Caps Lock" indicator of the X display the application runs on; false on
// other platforms (offscreen) and when the display cannot tell.
bool readCapsLockIndicator();

// The Caps Lock state as an X display reports it, with the key pressed through the
// X server itself (xdotool). Run on a virtual display with the xcb platform.
#include "app_style.h"
#include "platform/caps_lock_state.h"
#include "support/coroutine_runner.h"
#include "widgets/caps_lock_hint.h"
#include "widgets/input_field_widget.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using test_support::waitUntil;

namespace {

bool pressCapsLock() { return QProcess::execute("xdotool", {"key", "Caps_Lock"}) == 0; }

TEST(CapsLockOnX11, TheIndicatorFollowsTheKeyAndTheHintFollowsTheIndicator) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    AppStyle::apply(*qApp);
    ASSERT_FALSE(readCapsLockIndicator()) << "a fresh display starts with Caps Lock off";

    InputFieldWidget field("Password", "Enter your password", {}, true);
    field.show();
    field.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    field.lineEdit()->setFocus(Qt::TabFocusReason);
    auto *hint = field.findChild<CapsLockHint *>();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->isVisible());

    ASSERT_TRUE(pressCapsLock());
    EXPECT_TRUE(waitUntil([] { return readCapsLockIndicator(); }));
    // The key reaches the focused field, which reads the indicator again.
    EXPECT_TRUE(waitUntil([hint] { return hint->isVisible(); }));
    EXPECT_TRUE(CapsLockState::instance().isOn());

    ASSERT_TRUE(pressCapsLock());
    EXPECT_TRUE(waitUntil([] { return !readCapsLockIndicator(); }));
    EXPECT_TRUE(waitUntil([hint] { return !hint->isVisible(); }));
}

}  // namespace

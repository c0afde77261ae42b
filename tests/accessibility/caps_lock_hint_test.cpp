// "Caps Lock is on" under each password field, following the state the platform
// layer reads; here the state comes from the test.
#include "app_style.h"
#include "blocs/exam/exam_bloc.h"
#include "platform/caps_lock_state.h"
#include "screens/exam_form/components/time_extension_dialog.h"
#include "screens/exam_list/components/declaration_dialog.h"
#include "screens/exam_list/components/reopen_dialog.h"
#include "screens/login/components/password_field.h"
#include "screens/login/components/username_field.h"
#include "widgets/caps_lock_hint.h"
#include "widgets/widget_finders.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace widget_finders;

namespace {

// One password field to test: a name used as the test suffix, the field's shown name used to find
// it, and a factory for its container.
struct PasswordCase {
    const char *name;
    const char *label;
    std::function<QWidget *()> make;  // the form or dialog holding the field
};

// The fixture makes CapsLockState read the test's `capsLockOn` flag instead of the platform, so
// each case sets the state by plain assignment.
class CapsLockHintTest : public ::testing::TestWithParam<PasswordCase> {
protected:
    CapsLockHintTest() {
        AppStyle::apply(*qApp);
        // The source captures `this`, so the destructor must clear it before the fixture goes. The
        // first refresh reads it once, so the state starts off.
        CapsLockState::instance().setSource([this] { return capsLockOn; });
        CapsLockState::instance().refresh();
    }
    ~CapsLockHintTest() override {
        // The window and the form inside it are destroyed before the source goes back to the
        // platform and is read again.
        window.reset();
        CapsLockState::instance().setSource({});
        CapsLockState::instance().refresh();
    }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    bool capsLockOn = false;
};

TEST_P(CapsLockHintTest, ShowsWhileTheFieldHasTheKeyboardAndCapsLockIsOn) {
    auto *layout = new QVBoxLayout(window.get());
    QWidget *form = GetParam().make();
    layout->addWidget(form);
    window->show();
    window->activateWindow();
    // Focus changes only take effect in an active window, so the case stops here if the window
    // never activates.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    const QList<CapsLockHint *> hints = form->findChildren<CapsLockHint *>();
    ASSERT_EQ(hints.size(), 1) << "a hint under the password field alone";
    CapsLockHint *hint = hints.first();
    auto *field = byName<QLineEdit>(form, GetParam().label);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(hint->text(), "Caps Lock is on");

    field->clearFocus();  // a dialog opens with the keyboard in its password field
    // Setting the flag alone shows nothing. The hint reads the state only when its field gains
    // focus or gets a key, as the next checks show.
    capsLockOn = true;
    EXPECT_FALSE(hint->isVisible()) << "not before the field has the keyboard";
    field->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(hint->isVisible()) << "read when the field gains the keyboard";
    QCoreApplication::processEvents();  // laid out
    // Both origins are mapped into the form's coordinates, so the hint's top must lie below the
    // field's top.
    EXPECT_GT(hint->mapTo(form, QPoint(0, 0)).y(), field->mapTo(form, QPoint(0, 0)).y()) << "under the field";

    capsLockOn = false;
    // The key press makes the field read the state again, and the flag set just before it decides
    // the result.
    QTest::keyClick(field, Qt::Key_CapsLock);
    EXPECT_FALSE(hint->isVisible()) << "read again at each key";
    capsLockOn = true;
    QTest::keyClick(field, Qt::Key_CapsLock);
    EXPECT_TRUE(hint->isVisible());

    // Tab moves the keyboard on, so the hint hides even though `capsLockOn` is still true.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_FALSE(hint->isVisible()) << "only while the field has the keyboard";
}

ExamModel anExam() {
    ExamModel exam;
    exam.id = 1;
    return exam;
}

// The sign-in form's two fields, so the hint shows under the password alone.
QWidget *signInFields() {
    // The username field is included so that the one-hint check also shows that the username field
    // gets no hint.
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->addWidget(new UsernameField);
    column->addWidget(new PasswordField);
    return form;
}

// Each case takes its `name` field as its suffix, so the sign-in case ends in "/SignIn".
INSTANTIATE_TEST_SUITE_P(
    PasswordFields, CapsLockHintTest,
    ::testing::Values(
        PasswordCase{"SignIn", "Password", signInFields},
        PasswordCase{"ExamPassword", "Exam password",
                     [] { return new DeclarationDialog(anExam(), std::make_shared<ExamBloc>()); }},
        PasswordCase{"Reopen", "Reopen Password",
                     [] { return new ReopenDialog(anExam(), std::make_shared<ExamBloc>()); }},
        PasswordCase{"Extension", "Exam Extension password",
                     [] { return new TimeExtensionDialog(anExam(), std::make_shared<ExamTimerBloc>()); }}),
    [](const auto &info) { return std::string(info.param.name); });

// The platform state tells its listeners once per change, not at every reading.
TEST(CapsLockState, TellsEachChangeOnce) {
    bool on = false;
    CapsLockState &state = CapsLockState::instance();
    // The local flag becomes the source. Refreshing before connecting settles the off state, so it
    // is not recorded.
    state.setSource([&on] { return on; });
    state.refresh();
    std::vector<bool> told;
    const auto connection = QObject::connect(&state, &CapsLockState::changed, [&told](bool now) { told.push_back(now); });
    on = true;
    // Two readings of the same value must signal once, so `told` gets `true` only once here.
    state.refresh();
    state.refresh();
    on = false;
    state.refresh();
    // Disconnecting before the source is reset keeps the switch back to the platform out of
    // `told`.
    QObject::disconnect(connection);
    state.setSource({});
    state.refresh();
    // The readings go off, on, on, off, so the changes are `true` then `false`.
    EXPECT_EQ(told, std::vector<bool>({true, false}));
    EXPECT_FALSE(state.isOn()) << "the offscreen platform has no indicator to read";
}

}  // namespace

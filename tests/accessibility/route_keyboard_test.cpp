// Every screen and dialog, driven from the keyboard alone: Tab and Shift+Tab walk
// all of its controls, each control shows a focus ring and carries the name it
// shows, and Escape closes only the dialogs a click beside them closes.
#include "app_style.h"
#include "data/database/database_helper.h"
#include "marevo_app.h"
#include "platform/navigator.h"
#include "screens/class_list/class_list_screen.h"
#include "screens/error_page/error_page_screen.h"
#include "screens/exam_form/components/exam_time_ran_out_dialog.h"
#include "screens/exam_form/components/time_extension_dialog.h"
#include "screens/exam_form/exam_form_screen.h"
#include "screens/exam_form_fixture.h"
#include "screens/exam_list/components/declaration_dialog.h"
#include "screens/exam_list/components/reopen_dialog.h"
#include "screens/exam_list/exam_list_screen.h"
#include "support/coroutine_runner.h"
#include "support/temp_workdir.h"
#include "widgets/confirm_close_dialog.h"
#include "widgets/confirm_submit_dialog.h"
#include "widgets/database_syncing_dialog.h"
#include "widgets/input_field_widget.h"
#include "widgets/invalid_extension_password_dialog.h"
#include "widgets/message_dialog.h"
#include "widgets/resubmitting_response_dialog.h"
#include "widgets/submitting_response_dialog.h"
#include "widgets/widget_finders.h"
#include "widgets/window_blur_dialog.h"
#include "widgets/window_deactivate_dialog.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace widget_finders;
using test_support::waitUntil;

namespace {

// Brings Bloc's `emit` into the public part, so a test can put a class list state on the bloc
// directly.
class ScriptedClassListStudentBloc : public ClassListStudentBloc {
public:
    using Bloc<ClassListStudentEvent, ClassListStudentState>::emit;
};

// Lets a test emit exam list states, such as the two loaded exams for ExamList.
class ScriptedExamBloc : public ExamBloc {
public:
    using Bloc<ExamEvent, ExamState>::emit;
};

// Lets a test emit exam form states, such as the failed submission for Submitting.
class ScriptedExamFormBloc : public ExamFormBloc {
public:
    using Bloc<ExamFormEvent, ExamFormState>::emit;
};

// Lets a test emit resubmission states, such as the failed resubmission for Resubmitting.
class ScriptedExamResubmitBloc : public ExamResubmitBloc {
public:
    using Bloc<ExamResubmitEvent, ExamResubmitState>::emit;
};

// What a widget shows a user as its name: a button's text (shortcut marks
// dropped) or, for an icon alone, its tool tip; a field's label; an answer
// field's hint; a label's text. Empty for what shows no text.
QString shownName(const QWidget *w) {
    if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        QString shown;
        const QString text = button->text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A shortcut mark is skipped and the next character kept: "&Close" gives "Close" and
            // "&&" gives one "&". A trailing lone "&" stays.
            if (text[i] == '&' && i + 1 < text.size()) ++i;
            shown += text[i];
        }
        // A button showing only an icon has empty text, so its tool tip is the name it shows.
        return shown.isEmpty() ? button->toolTip() : shown;
    }
    if (qobject_cast<const QLineEdit *>(w)) {
        // Walks up the parents and returns the text of the first label with role "floatingLabel"
        // in the nearest InputFieldWidget that has one. A line edit outside any InputFieldWidget
        // gets an empty name.
        for (const QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
            if (!qobject_cast<const InputFieldWidget *>(up)) continue;
            for (const QLabel *label : up->findChildren<QLabel *>()) {
                if (label->property("role") == "floatingLabel") return label->text();
            }
        }
        return {};
    }
    // Answer fields show their hint as placeholder text, so that is the name they show.
    if (const auto *answer = qobject_cast<const QPlainTextEdit *>(w)) return answer->placeholderText();
    if (const auto *label = qobject_cast<const QLabel *>(w)) return label->text();
    return {};
}

QString accessibleName(QWidget *w) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    // The result is empty when Qt gives no accessibility interface, so any widget that shows a
    // name then fails the comparison.
    return face ? face->text(QAccessible::Name) : QString();
}

// The controls of `route` that Tab is meant to reach.
QWidgetList controls(const QWidget *route) {
    QWidgetList found;
    for (QWidget *w : route->findChildren<QWidget *>()) {
        // `findChildren` searches all descendants, so nested controls count. `isVisibleTo` judges
        // visibility relative to the route rather than the screen.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(route) && w->isEnabled()) found << w;
    }
    return found;
}

QString describe(const QWidget *w) {
    if (!w) return "nothing";
    const QString name = shownName(w);
    // A button showing "Close" is described as QPushButton "Close". A widget with no shown name
    // falls back to its object name.
    return QString("%1 \"%2\"").arg(w->metaObject()->className(), name.isEmpty() ? w->objectName() : name);
}

// The widgets that hold the keyboard as `key` is pressed until it comes back to
// where it started (at most `limit` presses).
QWidgetList walk(Qt::Key key, int limit = 60) {
    QWidgetList visited;
    QWidget *start = QApplication::focusWidget();
    // An empty list comes back if nothing has focus. The loop stops when focus returns to the
    // start, when it lands on nothing, or at `limit`. So with the default of 60, a focus trap
    // yields a list longer than the control count.
    for (QWidget *w = start; w && visited.size() < limit; w = QApplication::focusWidget()) {
        visited << w;
        QTest::keyClick(w, key);
        if (QApplication::focusWidget() == start) break;
    }
    return visited;
}

// A route to test, by the name `open` knows it by, and whether Escape is expected to close it.
struct Route {
    const char *name;
    bool closesOnEscape;
};

class RouteKeyboardTest : public ::testing::TestWithParam<Route> {
protected:
    RouteKeyboardTest() {
        AppStyle::apply(*qApp);
        // Keeps the application running while test windows open and close between cases.
        QApplication::setQuitOnLastWindowClosed(false);
        // Pins the clock to the fixture's fixed time, so exam windows and timers come out the same
        // on every run.
        Clock::set([] { return exam_form_test::now; });
    }
    ~RouteKeyboardTest() override {
        // The app goes first. Pending database writes then get up to 10000 ms to finish before the
        // members, the temporary workdir among them, are destroyed.
        app.reset();
        DatabaseHelper::instance().waitForPendingWrites(10000);
        Clock::set({});
    }

    // The application at its start: the syncing dialog over the login screen.
    void start() {
        // `classListBloc` is the fixture's scripted bloc, so the ClassList case can emit states
        // into the screen the app builds.
        app = std::make_unique<MarevoApp>(
            std::make_shared<AuthBloc>(std::make_shared<AuthRepository>(DatabaseHelper::instance())),
            std::make_shared<ApiBloc>(), classListBloc);
        app->resize(1024, 768);
        app->show();
        app->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
        // The syncing dialog is on top once the app starts, so every route is reached from it.
        ASSERT_TRUE(waitUntil([this] { return qobject_cast<DatabaseSyncingDialog *>(navigator()->topRoute()); }));
    }
    Navigator *navigator() const { return app->navigator(); }

    // Closes the syncing dialog and waits for the whole sign-in form.
    QWidget *login() {
        // Clicking "Close" removes the syncing dialog. The wait then requires a single route whose
        // checkbox has been built.
        QTest::mouseClick(button(navigator()->topRoute(), "Close"), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([this] {
            return navigator()->routeCount() == 1 && navigator()->topRoute()->findChild<QCheckBox *>();
        }));
        return navigator()->topRoute();
    }
    // Opens a dialog over the login screen with the show function the app uses.
    QWidget *dialog(const std::function<void(QWidget *context)> &show) {
        // Every dialog route closes the syncing dialog first and opens over the sign-in screen,
        // and the dialog is then the top route.
        show(login());
        return navigator()->topRoute();
    }
    // Screen routes also pass through the sign-in screen, and the pushed screen itself is
    // returned.
    QWidget *pushed(QWidget *screen) {
        login();
        navigator()->push(screen);
        return screen;
    }

    QWidget *open(const std::string &name);

    test_support::TempWorkdir workdir;
    std::shared_ptr<ScriptedClassListStudentBloc> classListBloc = std::make_shared<ScriptedClassListStudentBloc>();
    std::shared_ptr<ScriptedExamBloc> examBloc = std::make_shared<ScriptedExamBloc>();
    std::shared_ptr<ScriptedExamFormBloc> formBloc = std::make_shared<ScriptedExamFormBloc>();
    std::shared_ptr<ScriptedExamResubmitBloc> resubmitBloc = std::make_shared<ScriptedExamResubmitBloc>();
    std::shared_ptr<ExamTimerBloc> timerBloc = std::make_shared<ExamTimerBloc>(std::chrono::hours(1));
    std::unique_ptr<MarevoApp> app;
};

// Maps a route name to the widget it opens. An unknown name fails the test and returns null, which
// the caller's `ASSERT_NE` stops on.
QWidget *RouteKeyboardTest::open(const std::string &name) {
    const ExamModel exam = exam_form_test::makeExam();
    // A no-op callback for dialogs that need one; the test never presses those buttons for their
    // effect.
    const auto nothing = [] {};
    if (name == "SyncingDialog") return navigator()->topRoute();
    if (name == "Login") return login();
    if (name == "LoginError") return dialog([](QWidget *c) { showMessageDialog(c, "Error", "Login Failed: no"); });
    if (name == "CloseDialog") return dialog([&](QWidget *c) { showCloseDialog(c, nothing); });
    if (name == "Declaration") return dialog([&](QWidget *c) { showDeclarationDialog(c, exam, examBloc); });
    if (name == "Reopen") return dialog([&](QWidget *c) { showReopenDialog(c, exam, examBloc); });
    // The two submissions as they end when the server fails, with their "Close".
    if (name == "Resubmitting") {
        // The bloc holds the failed state before the dialog opens.
        resubmitBloc->emit(ExamResubmittingFailedState{"Exception: refused"});
        return dialog([&](QWidget *c) { reSubmittingResponseDialog(c, resubmitBloc); });
    }
    if (name == "ConfirmSubmit") return dialog([&](QWidget *c) { showSubmitDialog(c, nothing); });
    if (name == "Submitting") {
        // SubmittingResponseDialog renders the bloc's current state in its constructor. It
        // therefore opens on the error with its focused "Close", rather than on an empty body.
        formBloc->emit(ExamSubmittingResponsesFailedState{"Exception: refused"});
        return dialog([&](QWidget *c) { submittingResponseDialog(c, formBloc); });
    }
    if (name == "TimeRanOut") return dialog([&](QWidget *c) { showTimeRanOutDialog(c, nothing, exam, timerBloc); });
    if (name == "TimeExtension") return dialog([&](QWidget *c) { showTimeExtensionDialog(c, exam, timerBloc); });
    if (name == "InvalidExtension") return dialog([&](QWidget *c) { showInvalidExtension(c, nothing); });
    if (name == "Blur") return dialog([](QWidget *c) { showBlurDialog(c); });
    if (name == "Deactivate") return dialog([&](QWidget *c) { showDeactivateDialog(c, nothing); });
    if (name == "ErrorPage") return pushed(new ErrorPage("Something went wrong", "Try again later"));
    if (name == "ClassList") {
        StudentModel student;
        student.id = 9;
        student.user_id = 5;
        QWidget *screen = pushed(new ClassListScreen(student));
        ClassListStudentModel member;
        member.class_list_id = 10;
        member.class_list = exam.class_list;
        member.class_list->code = "MATH-7";
        // Two copies of one member give the loaded list two entries.
        classListBloc->emit(ClassListStudentLoadedState{{member, member}});
        return screen;
    }
    if (name == "ExamList") {
        QWidget *screen = pushed(new ExamListScreen(10, exam_form_test::userId, examBloc));
        // Waits until the bloc reaches a loaded state before replacing it with the two scripted
        // exams.
        EXPECT_TRUE(waitUntil([this] { return std::holds_alternative<ExamLoadedState>(examBloc->state()); }));
        ExamModel taken = exam;  // past its window, so its card offers the menu
        taken.id = 2;
        taken.end_date_time = formatLocalDateTime(exam_form_test::now.addSecs(-60));
        examBloc->emit(ExamLoadedState{{exam, taken}});
        return screen;
    }
    if (name == "ExamForm") {
        return pushed(new ExamFormScreen(exam, exam_form_test::userId, std::nullopt,
                                         {formBloc, timerBloc, std::make_shared<WindowBloc>()}));
    }
    ADD_FAILURE() << "no route " << name;
    return nullptr;
}

TEST_P(RouteKeyboardTest, IsUsableFromTheKeyboardAndNamesWhatItShows) {
    start();
    QWidget *route = open(GetParam().name);
    ASSERT_NE(route, nullptr);
    QCoreApplication::processEvents();  // bodies that follow a state are laid out
    // The route must be on top, so the keys sent below reach it.
    ASSERT_EQ(navigator()->topRoute(), route);
    const QWidgetList expected = controls(route);
    // An empty control list would let every later loop pass without checking anything.
    ASSERT_FALSE(expected.isEmpty());

    // The route opens with the keyboard on one of its controls.
    ASSERT_TRUE(expected.contains(QApplication::focusWidget())) << describe(QApplication::focusWidget()).toStdString();
    const QWidgetList forward = walk(Qt::Key_Tab);
    // Equal sizes together with the two containment checks show that each control appears exactly
    // once per round.
    EXPECT_EQ(forward.size(), expected.size()) << "each control once per round";
    for (QWidget *w : expected) EXPECT_TRUE(forward.contains(w)) << "Tab misses " << describe(w).toStdString();
    for (QWidget *w : forward) EXPECT_TRUE(expected.contains(w)) << "Tab leaves to " << describe(w).toStdString();
    QWidgetList backward = walk(Qt::Key_Backtab);
    // For a Tab round A, B, C, Shift+Tab from A visits A, C, B. Reversing all but the first entry
    // gives A, B, C, which must match `forward`.
    std::reverse(backward.begin() + 1, backward.end());
    EXPECT_EQ(backward, forward) << "Shift+Tab walks the same round backwards";

    // A ring shows where the keyboard is: a control looks different while focused.
    for (QWidget *w : expected) {
        // Focus is given and taken on the control itself, so the two grabs differ only in focus
        // state.
        w->setFocus(Qt::TabFocusReason);
        const QImage focused = w->grab().toImage();
        w->clearFocus();
        // Equal images mean focus draws nothing on this control.
        EXPECT_NE(focused, w->grab().toImage()) << "no focus ring on " << describe(w).toStdString();
    }

    // Every visible widget with a shown name, not just the controls, must report that same name as
    // its accessible name.
    for (QWidget *w : route->findChildren<QWidget *>()) {
        const QString shown = shownName(w);
        if (w->isVisibleTo(route) && !shown.isEmpty()) {
            EXPECT_EQ(accessibleName(w), shown) << describe(w).toStdString();
        }
    }
    // Every control Tab reaches must show some name, so an icon button without a tool tip fails
    // here.
    for (QWidget *w : expected) EXPECT_FALSE(shownName(w).isEmpty()) << "unnamed " << describe(w).toStdString();

    // Escape goes to the first control, so the route itself receives it.
    expected.first()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(expected.first(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    // Compares the two outcomes directly: the route must leave the top exactly when
    // `closesOnEscape` is true.
    EXPECT_EQ(navigator()->topRoute() != route, GetParam().closesOnEscape);
}

// Escape closes what a click beside it closes: of all dialogs, the login error alone.
INSTANTIATE_TEST_SUITE_P(
    Routes, RouteKeyboardTest,
    ::testing::Values(Route{"SyncingDialog", false}, Route{"Login", false}, Route{"LoginError", true},
                      Route{"CloseDialog", false}, Route{"ClassList", false}, Route{"ExamList", false},
                      Route{"Declaration", false}, Route{"Reopen", false}, Route{"Resubmitting", false},
                      Route{"ErrorPage", false}, Route{"ExamForm", false}, Route{"ConfirmSubmit", false},
                      Route{"Submitting", false}, Route{"TimeRanOut", false}, Route{"TimeExtension", false},
                      Route{"InvalidExtension", false}, Route{"Blur", false}, Route{"Deactivate", false}),
    [](const auto &info) { return std::string(info.param.name); });

// Enter in the form signs in wherever the keyboard is, except on a button, which
// does its own job.
TEST_F(RouteKeyboardTest, EnterOnRememberMeSignsInAndEnterOnTheEyeShowsThePassword) {
    start();
    QWidget *form = login();
    QTest::keyClicks(byName<QLineEdit>(form, "Username"), "nobody");
    auto *password = byName<QLineEdit>(form, "Password");
    QTest::keyClicks(password, "secret");

    auto *eye = byName<QToolButton>(form, "Show password");
    ASSERT_NE(eye, nullptr);
    eye->setFocus(Qt::TabFocusReason);
    // Enter on the eye toggles the password's echo mode instead of signing in.
    QTest::keyClick(eye, Qt::Key_Return);
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    QCoreApplication::processEvents();
    // Still one route: no dialog opened, so no sign-in was started.
    EXPECT_EQ(navigator()->routeCount(), 1) << "the eye does not sign in";

    auto *rememberMe = form->findChild<QCheckBox *>();
    rememberMe->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rememberMe, Qt::Key_Return);
    // The checkbox keeps its state, because Enter signs in rather than toggling it.
    EXPECT_FALSE(rememberMe->isChecked()) << "Enter is not Space";
    // The sign-in that Enter started ends in a message dialog whose labels include "Error".
    ASSERT_TRUE(waitUntil([this] { return navigator()->topRoute()->objectName() == "messageDialog"; }));
    EXPECT_TRUE(labelTexts(navigator()->topRoute()).contains("Error"));
}

}  // namespace

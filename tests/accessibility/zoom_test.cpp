// Zoom on a real 1366 × 768 X screen: Ctrl + and Ctrl − step between 100 % and
// 200 %, Ctrl 0 goes back, and at 200 % every control of the sign-in, the exam list
// and an exam form is still in the window, on view when it has the keyboard, and
// reached by Tab.
#include "blocs/api/api_bloc.h"
#include "blocs/auth/auth_bloc.h"
#include "blocs/class_list_student/class_list_student_bloc.h"
#include "marevo_app.h"
#include "platform/zoom.h"
#include "screens/exam_form_fixture.h"
#include "screens/exam_list/exam_list_screen.h"

#include <QCheckBox>
#include <QLayout>
#include <QScreen>

using namespace exam_form_test;

namespace {

// Makes the base bloc's protected emit public, so the test can put the exam list into a chosen
// state without the bloc's own loading.
class ScriptedExamBloc : public ExamBloc {
public:
    using Bloc<ExamEvent, ExamState>::emit;
};

// Adds zoom control and a Tab walk to the exam form fixture; each test starts at 100 % with the
// window made active, so Ctrl shortcuts sent with keyClick reach it.
class ZoomTest : public ExamFormTest {
protected:
    ZoomTest() {
        Zoom::instance().install(window.get());
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Resets the shared zoom singleton so the next test does not start at the zoom this one left.
    ~ZoomTest() override { Zoom::instance().reset(); }

    // Sends Ctrl with the key `times` times; the tests use Key_Equal for Ctrl +, so four presses
    // go 100 → 125 → 150 → 175 → 200.
    void press(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(window.get(), key, Qt::ControlModifier);
    }

    // Walks the Tab chain of the top route from the keyboard's place once round:
    // every control it reaches must be on view, and every control the route has
    // must be reached.
    void everyControlReachableAndOnView(QWidget *route) {
        QSet<QWidget *> reached;
        // The 200-step cap ends the walk even if focus never comes back to a control it already
        // had.
        for (int i = 0; i < 200; ++i) {
            QWidget *focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            // Events are processed first so that scroll areas following the focus have moved
            // before the control's place is measured.
            QCoreApplication::processEvents();
            // The control's rectangle in window coordinates must overlap the window, and some of
            // it must remain visible after clipping by its parents.
            const QRect inWindow(focused->mapTo(window.get(), QPoint(0, 0)), focused->size());
            EXPECT_TRUE(window->rect().intersects(inWindow) && !focused->visibleRegion().isEmpty())
                << focused->metaObject()->className() << " " << focused->accessibleName().toStdString()
                << " has the keyboard out of view";
            // The walk stops at the first control seen twice, that is after one full round of the
            // Tab chain.
            if (reached.contains(focused)) break;
            reached.insert(focused);
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        for (QWidget *control : route->findChildren<QWidget *>()) {
            // Only controls that take Tab focus, are shown in the route, are enabled and have no
            // focus proxy must be reached; a control with a proxy is skipped, since focus lands on
            // the proxy.
            if ((control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(route) && control->isEnabled() &&
                !control->focusProxy()) {
                EXPECT_TRUE(reached.contains(control))
                    << control->metaObject()->className() << " " << control->accessibleName().toStdString()
                    << " is never reached by Tab";
            }
        }
    }
};

TEST_F(ZoomTest, CtrlPlusAndMinusStepFrom100To200AndCtrl0GoesBack) {
    // Taken at 100 % to compare the window's size against later.
    const QRect screen = window->screen()->geometry();
    press(Qt::Key_Equal);
    EXPECT_EQ(Zoom::instance().percent(), 125);
    // Six more presses would reach 275 % at 25 per step, so reading 200 shows the upper bound
    // holds.
    press(Qt::Key_Equal, 6);
    EXPECT_EQ(Zoom::instance().percent(), 200) << "200 % is the most";
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), 2.0);
    // At ratio 2.0 the logical size halves: on 1366 × 768 the window is 683 × 384, still the whole
    // screen in device pixels.
    EXPECT_EQ(window->size(), screen.size() / 2) << "the window still covers the screen";
    press(Qt::Key_Minus);
    EXPECT_EQ(Zoom::instance().percent(), 175);
    press(Qt::Key_0);
    EXPECT_EQ(Zoom::instance().percent(), 100);
    // Ctrl − at 100 % must not go below it.
    press(Qt::Key_Minus);
    EXPECT_EQ(Zoom::instance().percent(), 100) << "100 % is the least";
    EXPECT_EQ(window->size(), screen.size());
}

TEST_F(ZoomTest, AtTwiceTheSizeTheSignInKeepsEveryControlReachable) {
    press(Qt::Key_Equal, 4);
    // The fixture's navigator is hidden, and hidden widgets take no focus, so the Tab walk goes
    // only through the app's routes.
    navigator->hide();
    // The layout's widget becomes the app's parent when it is added, so the app is owned by the
    // window.
    auto *app = new MarevoApp(std::make_shared<AuthBloc>(std::make_shared<AuthRepository>(DatabaseHelper::instance())),
                              std::make_shared<ApiBloc>(), std::make_shared<ClassListStudentBloc>());
    window->layout()->addWidget(app);
    QAbstractButton *close = nullptr;
    // Waits up to 30 s for a Close button on the first route and clicks it, then waits until one
    // route remains and it holds a check box, taken as the sign-in form being shown.
    ASSERT_TRUE(waitUntil([&] { return (close = widget_finders::button(app->navigator()->topRoute(), "Close")); }, 30000));
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return app->navigator()->routeCount() == 1 && app->navigator()->topRoute()->findChild<QCheckBox *>();
    }));
    everyControlReachableAndOnView(app->navigator()->topRoute());
}

TEST_F(ZoomTest, AtTwiceTheSizeTheExamFormKeepsEveryControlReachable) {
    press(Qt::Key_Equal, 4);
    ASSERT_EQ(Zoom::instance().percent(), 200);
    open(makeExam());
    // The exam form gives the answer field the keyboard when it opens, and the walk starts from
    // there.
    ASSERT_TRUE(waitUntil([this] { return QApplication::focusWidget() == answer(); }));
    everyControlReachableAndOnView(navigator->topRoute());
}

TEST_F(ZoomTest, AtTwiceTheSizeTheExamListKeepsEveryControlReachable) {
    press(Qt::Key_Equal, 4);
    auto bloc = std::make_shared<ScriptedExamBloc>();
    navigator->push(new ExamListScreen(classId, userId, bloc));
    // Waits for the screen's own load to settle as loaded or failed, so the five scripted exams
    // emitted next come after it.
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<ExamLoadedState>(bloc->state()) ||
                                       std::holds_alternative<ExamErrorState>(bloc->state()); }));
    std::vector<ExamModel> exams;
    // Five exams with ids 1 to 5 give the list several rows of controls to walk.
    for (int i = 0; i < 5; ++i) {
        ExamModel exam = makeExam();
        exam.id = 1 + i;
        exams.push_back(exam);
    }
    bloc->emit(ExamLoadedState{exams});
    // Lets the list build its rows before the walk starts.
    QCoreApplication::processEvents();
    everyControlReachableAndOnView(navigator->topRoute());
}

}  // namespace

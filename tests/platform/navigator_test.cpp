#include "platform/navigator.h"
#include "platform/bloc.h"
#include "platform/window_control.h"
#include "support/coroutine_runner.h"

#include <QCoroTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct NavigatorTest : ::testing::Test {
    NavigatorTest() {
        navigator.resize(800, 600);
        navigator.show();
        navigator.push(new QWidget);  // route "/"
    }
    Navigator navigator;
};

TEST_F(NavigatorTest, PagesAndDialogsStackInOpeningOrder) {
    auto *dialog = new QWidget;
    navigator.showDialog(dialog, false);
    auto *page = new QWidget;
    navigator.push(page);  // a page may open above a dialog

    ASSERT_EQ(navigator.routeCount(), 3);
    EXPECT_EQ(navigator.routeAt(1), dialog);
    EXPECT_EQ(navigator.topRoute(), page);
    EXPECT_EQ(Navigator::of(page), &navigator);
    EXPECT_FALSE(dialog->isVisible()) << "a page covers what lies beneath it";

    navigator.pop();
    EXPECT_EQ(navigator.topRoute(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(navigator.routeAt(0)->isVisible()) << "a dialog leaves the page beneath it visible";
    EXPECT_FALSE(navigator.routeAt(0)->isEnabled()) << "the page beneath a dialog takes no input";
}

TEST_F(NavigatorTest, AClickBesideADialogClosesItOnlyWhenDismissible) {
    auto *fixed = new QWidget;
    fixed->setFixedSize(100, 100);
    navigator.showDialog(fixed, false);
    QTest::mouseClick(navigator.childAt(5, 5), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(navigator.topRoute(), fixed);

    QPointer<QWidget> loose = new QWidget;
    loose->setFixedSize(100, 100);
    navigator.showDialog(loose, true);
    QTest::mouseClick(navigator.childAt(5, 5), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(navigator.topRoute(), fixed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(loose.isNull());
}

TEST_F(NavigatorTest, TheRootPageStays) {
    navigator.pop();
    EXPECT_EQ(navigator.routeCount(), 1);
    EXPECT_FALSE(navigator.canPop());
}

TEST_F(NavigatorTest, OpeningADialogFocusesItsFirstControl) {
    auto *dialog = new QWidget;
    auto *field = new QLineEdit(dialog);
    navigator.showDialog(dialog, false);
    navigator.activateWindow();
    EXPECT_TRUE(field->hasFocus() || navigator.focusWidget() == field);
}

struct CountingListener : WindowListener {
    int blurs = 0;
    void onWindowBlur() override { ++blurs; }
};

TEST(WindowControl, PreparesAFramelessFullScreenWindowAndReportsFocusLoss) {
    QWidget window;
    bool ready = false;
    WindowControl::instance().prepare(&window, [&] { ready = true; });
    EXPECT_FALSE(ready) << "the ready callback runs on a later turn";
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(test_support::waitUntil([&] { return ready; }));

    CountingListener listener;
    WindowControl::instance().addListener(&listener);
    WindowControl::instance().notifyFocusLost();
    WindowControl::instance().removeListener(&listener);
    WindowControl::instance().notifyFocusLost();
    EXPECT_EQ(listener.blurs, 1);
}

// Paints like any page, and says whether it has.
struct PaintedPage : QWidget {
    using QWidget::QWidget;
    bool painted = false;
    void paintEvent(QPaintEvent *) override { painted = true; }
};

// The start begins its synchronisation there: its handler must come after the first frame.
TEST(WindowControl, RunsTheFirstExposureWorkOnceBeforeTheFirstFrameAndWhatItQueuesAfter) {
    QWidget window;
    auto *page = new PaintedPage(&window);
    WindowControl::instance().prepare(&window, [] {});
    int runs = 0;
    bool paintedAtRun = true;
    bool paintedWhenQueuedWorkRan = false;
    WindowControl::instance().whenFirstExposed([&] {
        ++runs;
        paintedAtRun = page->painted;
        QTimer::singleShot(0, &window, [&] { paintedWhenQueuedWorkRan = page->painted; });
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "nothing is exposed before the window shows";

    WindowControl::instance().show();
    ASSERT_TRUE(test_support::waitUntil([&] { return paintedWhenQueuedWorkRan; }));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(paintedAtRun);

    window.hide();
    WindowControl::instance().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(runs, 1) << "only the first exposure runs it";

    // Asked for once the window is on screen: at once.
    WindowControl::instance().whenFirstExposed([&] { ++runs; });
    EXPECT_EQ(runs, 2);
}

// A handler that takes a while, like a save asked for just before the window closes.
struct SlowBloc : Bloc<int, int> {
    SlowBloc() : Bloc(0) {}
    QCoro::Task<> handle(int ms) override {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(ms);
        co_await timer;
        emit(ms);
    }
};

TEST(WindowControl, ClosingTheWindowWaitsForRunningHandlersBeforeTheEnd) {
    QWidget window;
    WindowControl::instance().prepare(&window, [] {});
    window.show();
    auto bloc = std::make_shared<SlowBloc>();
    bloc->add(150);
    bool drained = false;
    QObject::connect(&WindowControl::instance(), &WindowControl::drained, &window, [&] { drained = true; });

    WindowControl::instance().close();
    EXPECT_TRUE(test_support::waitUntil([&] { return drained; }));
    EXPECT_EQ(bloc->state(), 150) << "the end came before the handler finished";
}

}  // namespace

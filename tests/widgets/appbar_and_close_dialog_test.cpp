/*
 * Drives the app bar and its close-confirmation dialog with real mouse and key events inside a
 * shown window. Each fixture test starts with a navigator holding one root page whose bar has no
 * back button. Clicking Close App pushes the question as a second route, so a route count of 1 or
 * 2 tells whether the question is open. An exit callback set on the bar before the click shows
 * when Exit runs it. A parameterised suite checks when a pushed page's Back button appears.
 */
#include "platform/navigator.h"
#include "platform/window_control.h"
#include "support/coroutine_runner.h"
#include "widgets/appbar_widget.h"
#include "widgets/confirm_close_dialog.h"
#include "widgets/widget_finders.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace widget_finders;

namespace {

// A page holding an app bar, as every screen has one.
QWidget *pageWithAppBar(const QString &title, bool showBackButton, AppBarWidget **appBar = nullptr) {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *bar = new AppBarWidget(title, showBackButton, page);
    layout->addWidget(bar);
    layout->addStretch(1);
    // The bar is owned by the page through its parent; the optional out-pointer lets a test keep
    // it without searching for it.
    if (appBar) *appBar = bar;
    return page;
}

// The application window: a navigator whose root page has an app bar.
struct AppBarTest : ::testing::Test {
    AppBarTest() {
        QApplication::setQuitOnLastWindowClosed(false);  // the test's process outlives the window
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(navigator);
        // The window is handed to the shared WindowControl, with an empty callback, before it is
        // shown; the Exit tests read the outcome only through window.isVisible().
        WindowControl::instance().prepare(&window, [] {});
        window.resize(800, 600);
        window.show();
        // The root page is pushed once the window is shown and laid out; rootBar is filled through
        // the out-pointer.
        navigator->push(pageWithAppBar("L O G I N", false, &rootBar));
    }

    QWidget *openCloseDialog() {
        QTest::mouseClick(byName<QToolButton>(navigator, "Close App"), Qt::LeftButton);
        // The question is read back as the new top route, which the tests then search for its
        // labels and buttons.
        return navigator->topRoute();
    }

    QWidget window;
    // Created without a parent; addWidget in the constructor reparents it to window, which deletes
    // it, since window is declared first and destroyed last.
    Navigator *navigator = new Navigator;
    AppBarWidget *rootBar = nullptr;
};

TEST_F(AppBarTest, TheBarIs56HighWithItsTitleAndACloseAction) {
    EXPECT_EQ(rootBar->height(), 56);
    EXPECT_TRUE(labelTexts(rootBar).contains("L O G I N"));
    QToolButton *close = byName<QToolButton>(rootBar, "Close App");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->toolTip(), "Close App");
}

TEST_F(AppBarTest, CloseAppAsksWithCancelThenExitAndCancelOnlyClosesTheQuestion) {
    QWidget *dialog = openCloseDialog();

    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(labelTexts(dialog).contains("Confirm Exit"));
    EXPECT_TRUE(labelTexts(dialog).contains("Are you sure you want to exit?"));
    EXPECT_EQ(buttonTexts(dialog), QStringList({"Cancel", "Exit"}));

    QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
    EXPECT_EQ(navigator->routeCount(), 1);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(AppBarTest, TheKeyboardStartsOnCancel) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget *dialog = openCloseDialog();
    // Focus reaches Cancel only after the dialog's show events are processed, so the test waits
    // for it rather than checking right after the click.
    ASSERT_TRUE(test_support::waitUntil([&] { return QApplication::focusWidget() == button(dialog, "Cancel"); }));

    // Return on the focused button must act as Cancel: one route left and the window still shown.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(navigator->routeCount(), 1);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(AppBarTest, AClickBesideTheQuestionLeavesItOpen) {
    QWidget *dialog = openCloseDialog();
    // A click outside the question must not dismiss it; it stays the top route.
    clickBeside(navigator);
    EXPECT_EQ(navigator->topRoute(), dialog);
}

TEST_F(AppBarTest, ExitRunsTheCallersOnExitWithTheQuestionStillOpenThenClosesTheWindow) {
    bool windowOpenDuringExit = false;
    bool dialogOpenDuringExit = false;
    // The callback records what it sees while it runs, proving it runs while the question is still
    // the second route and before the window hides.
    rootBar->setOnExit([&] {
        windowOpenDuringExit = window.isVisible();
        dialogOpenDuringExit = navigator->routeCount() == 2;
    });
    QWidget *dialog = openCloseDialog();

    QTest::mouseClick(button(dialog, "Exit"), Qt::LeftButton);

    EXPECT_TRUE(windowOpenDuringExit);
    EXPECT_TRUE(dialogOpenDuringExit);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(AppBarTest, ExitWithoutACallersOnExitClosesTheWindow) {
    QTest::mouseClick(button(openCloseDialog(), "Exit"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

// As the three instantiated rows show, expectBack holds only when both showBackButton and
// pageBeneath are set.
struct BackCase {
    bool showBackButton;
    bool pageBeneath;
    bool expectBack;
};

class AppBarBackControl : public ::testing::TestWithParam<BackCase> {};

TEST_P(AppBarBackControl, ShowsOnlyWhenAskedForAndAPageLiesBeneathAndClosesItsPage) {
    Navigator navigator;
    navigator.resize(800, 600);
    navigator.show();
    // Without this push the app bar page is the navigator's only route, so there is nothing for
    // Back to return to.
    if (GetParam().pageBeneath) navigator.push(new QWidget);
    navigator.push(pageWithAppBar("E X A M S", GetParam().showBackButton));

    QToolButton *back = byName<QToolButton>(&navigator, "Back");
    ASSERT_EQ(back != nullptr, GetParam().expectBack);
    if (back) {
        QTest::mouseClick(back, Qt::LeftButton);
        // Back pops the app bar page, leaving only the page beneath.
        EXPECT_EQ(navigator.routeCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, AppBarBackControl,
                         ::testing::Values(BackCase{true, true, true}, BackCase{false, true, false},
                                           BackCase{true, false, false}));

}  // namespace

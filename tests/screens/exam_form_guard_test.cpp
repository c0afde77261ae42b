/*
 * Checks how the exam form answers the student leaving its window: each focus loss reported to
 * WindowControl pushes a warning with a ten-second countdown onto the navigator and saves the
 * answers, the fourth pushes a dialog that demands submission instead, and a warning whose
 * countdown runs out closes the window. The fixture opens a three-question exam at construction;
 * switchAway counts the routes first and waits for exactly one more, and tick fires the
 * countdown's timer directly. The last tests check that the form's own dialogs raise no switch and
 * that a closed form stops listening.
 */
#include "exam_form_fixture.h"

#include "screens/exam_form/components/exam_time_reminder_snackbar.h"
#include "widgets/confirm_submit_dialog.h"
#include "widgets/counter_widget.h"
#include "widgets/submitting_response_dialog.h"
#include "widgets/window_blur_dialog.h"
#include "widgets/window_deactivate_dialog.h"

#include <QPointer>

using namespace exam_form_test;
using namespace widget_finders;

namespace {

class ExamFormGuardTest : public ExamFormTest {
protected:
    ExamFormGuardTest() { open(makeExam()); }

    // One switch to another window, answered by a dialog.
    void switchAway() {
        // Read before the notice, so the wait below knows a dialog was added by this switch and
        // not by an earlier one.
        const int routes = navigator->routeCount();
        WindowControl::instance().notifyFocusLost();
        ASSERT_TRUE(waitUntil([&] { return navigator->routeCount() == routes + 1; }));
    }
    static CountdownWidget *countdown(QWidget *dialog) { return dialog->findChild<CountdownWidget *>(); }
    static void tick(QWidget *dialog, int times) {
        // Each fire is one tick, whatever the timer's interval, so three calls take a fresh
        // countdown from 10 to 7.
        for (int i = 0; i < times; ++i) fire(countdown(dialog)->findChild<QTimer *>());
    }
};

TEST_F(ExamFormGuardTest, TheFourthSwitchDemandsASubmissionAndEverySwitchSavesTwice) {
    QTest::keyClicks(answer(), "saved at the switch");
    switchAway();
    ASSERT_NE(topAs<BlurDialog>(), nullptr);
    EXPECT_EQ(labelTexts(top()),
              QStringList({"Change Tab Warning!", "It has been detected that you switched to a different window.",
                           "Click on \"Go back\" or the form will close after ", "10", " seconds."}));
    EXPECT_EQ(buttonTexts(top()), QStringList{"Go back"});
    // One row per question of makeExam's three.
    ASSERT_TRUE(waitUntil([this] { return logRows().size() == 3; }));
    EXPECT_EQ(logRows()[0]["responses"], "saved at the switch");

    switchAway();
    switchAway();
    switchAway();
    auto *deactivate = topAs<DeactivateDialog>();
    ASSERT_NE(deactivate, nullptr);
    EXPECT_EQ(labelTexts(deactivate),
              QStringList({"Excessive Tab Changes Detected", "Manual Submission Required",
                           "Excessive tab changes detected. Please use the \"Close and Submit\" button to submit your "
                           "answers. The application will close after submission. Reopen the application for any "
                           "further actions."}));
    EXPECT_EQ(buttonTexts(deactivate), QStringList{"Close and Submit"});
    // A click outside the dialog leaves it on top: it cannot be dismissed that way.
    clickBeside(navigator);
    EXPECT_EQ(top(), deactivate);

    switchAway();
    EXPECT_NE(topAs<BlurDialog>(), nullptr) << "the fifth switch warns again, above";
    // Route 0 is the plain page the fixture pushes, 1 the form, 2 to 4 the first three warnings, 5
    // the fourth switch's dialog and 6 the fifth warning.
    for (int i = 2; i < 5; ++i) EXPECT_NE(qobject_cast<BlurDialog *>(navigator->routeAt(i)), nullptr) << i;
    EXPECT_EQ(navigator->routeAt(5), deactivate);
    // Two saves per switch: five switches make 10.
    ASSERT_TRUE(waitUntil([this] { return formBloc->saves == 10; }));
    EXPECT_EQ(logRows().size(), 3u) << "saves update the rows they inserted";
}

TEST_F(ExamFormGuardTest, GoBackClosesOnlyTheTopWarningWhoseSiblingStillClosesTheWindow) {
    switchAway();
    QWidget *first = top();
    EXPECT_EQ(countdown(first)->findChild<QTimer *>()->interval(), 1000);
    tick(first, 3);
    EXPECT_EQ(countdown(first)->text(), "7");
    switchAway();
    QPointer<QWidget> second = top();
    EXPECT_EQ(countdown(second)->text(), "10") << "a fresh countdown";
    tick(second, 10);
    EXPECT_EQ(countdown(second)->text(), "0");

    click(second, "Go back");  // in time, even at 0
    EXPECT_EQ(top(), first);
    // Flushes deleteLater so the QPointer can show that the closed warning is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull()) << "its countdown went with it";

    // The first warning had 3 ticks, so 7 more bring it to 0 and an eleventh, below, ends it.
    tick(first, 7);
    EXPECT_EQ(countdown(first)->text(), "0");
    EXPECT_TRUE(window->isVisible());
    tick(first, 1);
    EXPECT_FALSE(window->isVisible()) << "the eleventh tick closes the window";
}

TEST_F(ExamFormGuardTest, CloseAndSubmitSubmitsAndASwitchDuringTheSubmissionStillWarns) {
    for (int i = 0; i < 4; ++i) switchAway();
    auto *deactivate = topAs<DeactivateDialog>();
    ASSERT_NE(deactivate, nullptr);
    // Four switches at two saves each.
    const int savesAtSwitches = 8;
    ASSERT_TRUE(waitUntil([this] { return formBloc->saves == savesAtSwitches; }));

    click(deactivate, "Close and Submit");
    EXPECT_NE(topAs<SubmittingResponseDialog>(), nullptr);
    EXPECT_EQ(navigator->routeAt(navigator->routeCount() - 2), deactivate) << "it stays beneath";
    // Close and Submit adds one save alongside its one submission.
    ASSERT_TRUE(waitUntil([this] { return formBloc->saves == savesAtSwitches + 1 && formBloc->submits == 1; }));

    switchAway();
    EXPECT_NE(topAs<BlurDialog>(), nullptr);
    // Counts every switch, the one during the submission included: 4 + 1.
    EXPECT_EQ(windowBloc->blurCount(), 5);
}

TEST_F(ExamFormGuardTest, TheFormsOwnDialogsBarsAndPagesAreNoSwitch) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    click(currentItem(), "Next");
    click(screen, "Submit");
    ASSERT_NE(topAs<ConfirmSubmitDialog>(), nullptr);
    showExamTimeReminderSnackbar(screen);
    showBlurDialog(screen);
    QCoreApplication::processEvents();

    EXPECT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    EXPECT_TRUE(window->isActiveWindow());
    // None of the dialogs, the snackbar or the page change counted as a switch.
    EXPECT_EQ(windowBloc->blurCount(), 0);
}

TEST_F(ExamFormGuardTest, AClosedFormNoLongerListensAndClosesItsComponents) {
    navigator->close(screen);
    // The form is deleted later; flushing it here makes the focus notice below reach only what is
    // left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WindowControl::instance().notifyFocusLost();
    QCoreApplication::processEvents();
    EXPECT_EQ(windowBloc->blurCount(), 0);
    EXPECT_TRUE(formBloc->isClosed());
    EXPECT_TRUE(timerBloc->isClosed());
    EXPECT_TRUE(windowBloc->isClosed());
}

}  // namespace

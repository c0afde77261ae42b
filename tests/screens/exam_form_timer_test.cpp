/*
 * Drives the exam form's countdown by adding tick events straight to the timer bloc, so no real
 * seconds pass, and reads the outcome from the title bar's time label, the bottom reminder bar and
 * whichever dialog is on top of the navigator. The fixture's helpers are meant to be called in
 * order: runOut opens an exam and ticks it to zero, which raises the time-out dialog, and
 * extendWith then presses that dialog's "Extend" and fills the extension dialog. The tests follow
 * the time-out through submitting, a right or wrong extension password, and closing.
 */
#include "exam_form_fixture.h"

#include "platform/bcrypt.h"
#include "screens/exam_form/components/exam_time_ran_out_dialog.h"
#include "screens/exam_form/components/time_extension_dialog.h"
#include "widgets/bottom_message_bar.h"
#include "widgets/invalid_extension_password_dialog.h"
#include "widgets/submitting_response_dialog.h"

#include <QLabel>
#include <QLineEdit>

using namespace exam_form_test;
using namespace widget_finders;

namespace {

class ExamFormTimerTest : public ExamFormTest {
protected:
    // The remaining time as the title bar shows it, or empty while it shows none.
    QString remaining() const {
        auto *value = screen->findChild<QLabel *>("remainingTime");
        // The label holds only the "X min Y sec" part, so the prefix is added here to compare
        // whole titles; a hidden label gives an empty string, which the no-time-left tests wait
        // for after their last tick.
        return value->isVisible() ? "Time Remaining: " + value->text() : QString();
    }
    void ticks(int count) {
        // Each tick takes one second off the remaining time; the result is awaited with waitUntil
        // rather than checked at once.
        for (int i = 0; i < count; ++i) timerBloc->add(ExamTimerTick{screen->exam()});
    }
    // Null until the bar is first created; after it closes, the tests accept either null or
    // hidden.
    BottomMessageBar *reminder() const { return screen->findChild<BottomMessageBar *>(); }

    // Runs the countdown of an exam with one minute left out, typing `answer` first.
    void runOut(ExamModel exam, const QString &typed = {}) {
        open(std::move(exam));
        ASSERT_TRUE(waitUntil([this] { return remaining() == "Time Remaining: 1 min 0 sec"; }));
        QTest::keyClicks(answer(), typed);
        // Sixty one-second ticks bring the one minute left to zero, which is what raises the
        // time-out dialog awaited next.
        ticks(60);
        ASSERT_TRUE(waitUntil([this] { return topAs<TimeRanOutDialog>() != nullptr; }));
    }
    ExamModel extensibleExam() {
        // The last argument is the seconds to the end: 60 gives the "1 min 0 sec" that runOut
        // waits for.
        ExamModel exam = makeExam({5, 5}, "Grade 7 - Rizal", 60);
        exam.time_limit_extension = 10;
        // Only the bcrypt hash is stored, so the typed password must hash-match exactly; 4 is
        // bcrypt's lowest work factor, which keeps hashing and checking quick.
        exam.extension_password = bcrypt::hash("more time", 4);
        return exam;
    }
    void extendWith(const QString &password) {
        click(top(), "Extend");
        auto *extension = topAs<TimeExtensionDialog>();
        ASSERT_NE(extension, nullptr);
        QTest::keyClicks(byName<QLineEdit>(extension, "Exam Extension password"), password);
        click(extension, "Extend");
    }
};

TEST_F(ExamFormTimerTest, TheTitleBarShowsTheRemainingTimeFromTheFirstShowOn) {
    open(makeExam());
    ASSERT_TRUE(waitUntil([this] { return remaining() == "Time Remaining: 10 min 0 sec"; }));
    EXPECT_TRUE(screen->findChild<QLabel *>("remainingTime")->property("strong").toBool());
    ticks(55);
    // 600 seconds less 55 ticks leaves 545 seconds, which shows as 9 min 5 sec.
    ASSERT_TRUE(waitUntil([this] { return remaining() == "Time Remaining: 9 min 5 sec"; }));
}

// A form opened with less than a minute left, or after the end (a reopen), would
// otherwise run without a countdown and without a time-out: unlimited time.
class NoTimeLeft : public ExamFormTimerTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoTimeLeft, AFormOpenedWithNoTimeLeftAsksAtOnceToSubmitOrExtend) {
    open(makeExam({5}, "Grade 7 - Rizal", GetParam()));
    ASSERT_TRUE(waitUntil([this] { return topAs<TimeRanOutDialog>() != nullptr; }));
    // The countdown is clamped to zero; a past end (the negative parameter) never shows a negative
    // time.
    EXPECT_EQ(remaining(), "Time Remaining: 0 min 0 sec");
    ticks(1);
    // One more tick after zero hides the label altogether.
    ASSERT_TRUE(waitUntil([this] { return remaining().isEmpty(); }));
}

// 30 is under a minute left; -42 * 60 is an end 42 minutes in the past.
INSTANTIATE_TEST_SUITE_P(SecondsToEnd, NoTimeLeft, ::testing::Values(30, -42 * 60));

TEST_F(ExamFormTimerTest, FifteenMinutesLeftShowsAReminderThatCloseOrItsTimeHides) {
    open(makeExam({5}, "Grade 7 - Rizal", 16 * 60));
    ASSERT_TRUE(waitUntil([this] { return remaining() == "Time Remaining: 16 min 0 sec"; }));
    ticks(59);
    // 960 seconds less 59 ticks is 901, i.e. 15 min 1 sec, one second before the reminder may
    // show.
    ASSERT_TRUE(waitUntil([this] { return remaining() == "Time Remaining: 15 min 1 sec"; }));
    EXPECT_EQ(reminder(), nullptr);
    ticks(1);
    ASSERT_TRUE(waitUntil([this] { return reminder() && reminder()->isVisible(); }));
    EXPECT_EQ(labelTexts(reminder()), QStringList{"15 minutes remaining"});
    // QRect::bottom() is top + height - 1, so a bar flush with the form's lower edge has its
    // bottom at height - 1; waitUntil covers the slide animation.
    EXPECT_TRUE(waitUntil([this] { return reminder()->geometry().bottom() == screen->height() - 1; }))
        << "it slides up to the bottom edge of the form";
    EXPECT_EQ(reminder()->width(), screen->width());
    click(reminder(), "Close");
    EXPECT_TRUE(reminder() == nullptr || !reminder()->isVisible());

    timerBloc->add(ExamTimerStart{screen->exam(), userId});  // count through 15:00 once more
    ticks(60);
    ASSERT_TRUE(waitUntil([this] { return reminder() && reminder()->isVisible(); }));
    // The bar's own QTimer hides it after 5000 ms; firing it directly checks that path without
    // waiting.
    auto *shown = reminder()->findChild<QTimer *>();
    EXPECT_EQ(shown->interval(), 5000);
    fire(shown);
    EXPECT_FALSE(reminder()->isVisible());
    EXPECT_EQ(top(), screen) << "the reminder is no dialog";
}

TEST_F(ExamFormTimerTest, TimeOutOffersExtendOrSubmitAndAClickBesideLeavesItOpen) {
    runOut(extensibleExam());
    auto *ranOut = topAs<TimeRanOutDialog>();
    EXPECT_EQ(labelTexts(ranOut),
              QStringList({"Time Ran Out", "Please submit your answers or you can extend your time"}));
    EXPECT_EQ(buttonTexts(ranOut), QStringList({"Extend", "Submit"}));
    EXPECT_EQ(remaining(), "Time Remaining: 0 min 0 sec");
    clickBeside(navigator);
    // A click outside the dialog leaves it on top: the time-out cannot be dismissed that way.
    EXPECT_EQ(top(), ranOut);

    click(ranOut, "Submit");
    EXPECT_EQ(navigator->routeCount(), 3) << "the time-out dialog gave way to the submitting dialog";
    EXPECT_NE(topAs<SubmittingResponseDialog>(), nullptr);
    // The fake form bloc counts each save and submit; exactly one of each must come from the
    // single "Submit" press.
    ASSERT_TRUE(waitUntil([this] { return formBloc->saves == 1 && formBloc->submits == 1; }));
}

TEST_F(ExamFormTimerTest, TheRightExtensionPasswordRestartsTheCountdown) {
    runOut(extensibleExam());
    click(top(), "Extend");
    auto *extension = topAs<TimeExtensionDialog>();
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(navigator->routeCount(), 3) << "the time-out dialog closed first";
    const QStringList texts = labelTexts(extension);
    EXPECT_TRUE(texts.contains("Exam Time Extension"));
    EXPECT_TRUE(texts.contains("Declaration: (Statement placed before the entry of details for OR/Permit No.)"));
    EXPECT_TRUE(texts.contains("I hereby attest to the truthfulness of the details I am stating herein. Any false "
                               "statement or misrepresentation shall be dealt with accordingly and may be a ground "
                               "for a disciplinary action"));
    EXPECT_EQ(byName<QLabel>(extension, "Marevo logo")->size(), QSize(80, 80));
    auto *password = byName<QLineEdit>(extension, "Exam Extension password");
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(buttonTexts(extension), QStringList({"Close", "Extend"}));
    // The extension dialog is sized at 40% of the window's width, within 2 pixels for rounding.
    EXPECT_NEAR(extension->width(), window->width() * 0.4, 2);

    QTest::keyClicks(password, "more time");
    click(extension, "Extend");
    EXPECT_EQ(top(), screen);
    // The restarted countdown shows the exam's time_limit_extension of 10 as whole minutes.
    ASSERT_TRUE(waitUntil([this] { return remaining() == "Time Remaining: 10 min 0 sec"; }));
    // Checked again after the countdown restarts, so that no second time-out dialog has appeared.
    EXPECT_EQ(top(), screen);
}

TEST_F(ExamFormTimerTest, ARefusedExtensionLeavesOnlyCloseAndSubmitWhichSubmits) {
    runOut(extensibleExam());
    extendWith("more time ");  // not as stored
    ASSERT_TRUE(waitUntil([this] { return topAs<InvalidExtensionDialog>() != nullptr; }));
    auto *invalid = topAs<InvalidExtensionDialog>();
    EXPECT_EQ(labelTexts(invalid),
              QStringList({"Invalid Extension", "Manual Submission Required",
                           "Invalid Extension. Please use the \"Close and Submit\" button to submit your answers. "
                           "The application will close after submission. Reopen the application for any further "
                           "actions."}));
    EXPECT_EQ(buttonTexts(invalid), QStringList{"Close and Submit"});

    click(invalid, "Close and Submit");
    EXPECT_NE(topAs<SubmittingResponseDialog>(), nullptr);
    EXPECT_EQ(navigator->routeAt(navigator->routeCount() - 2), invalid) << "it stays beneath";
    ASSERT_TRUE(waitUntil([this] { return formBloc->saves == 1 && formBloc->submits == 1; }));
}

// "Close" leaves the exam like the exit confirmation does: with every answer stored
// and the exam marked taken, and nothing submitted.
TEST_F(ExamFormTimerTest, CloseInTheExtensionDialogStoresEveryAnswerThenClosesTheWindow) {
    runOut(extensibleExam(), "typed before the time ran out");
    click(top(), "Extend");
    click(top(), "Close");
    EXPECT_FALSE(window->isVisible());
    // The window hides at once, but storing may still be running; waiting for running to fall to 0
    // lets the rows below be read complete.
    ASSERT_TRUE(waitUntil([this] { return formBloc->saves >= 1 && formBloc->running == 0; }));
    EXPECT_EQ(formBloc->submits, 0);
    const auto rows = logRows();
    // One log row per entry given to makeExam, which here has two.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["responses"], "typed before the time ran out");
    // Status 1 marks the exam as taken, although submits stayed at 0.
    EXPECT_EQ(progressRow()["exam_status_id"], 1);
}

}  // namespace

/*
 * Exercises four small exam-form widgets without waiting on real time: timer-driven widgets are
 * advanced by sending their QTimer a timer event directly. The countdown is ticked to zero and
 * once more, the page view is asked to slide twice in a row, the message bar is replaced and then
 * expired, and the submitting dialog is fed states through a bloc subclass that exposes emit.
 */
#include "platform/navigator.h"
#include "support/coroutine_runner.h"
#include "widgets/animated_page_view.h"
#include "widgets/bottom_message_bar.h"
#include "widgets/counter_widget.h"
#include "widgets/submitting_response_dialog.h"
#include "widgets/widget_finders.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace widget_finders;
using test_support::waitUntil;

namespace {

void fire(QTimer *timer) {
    // A QTimerEvent carrying the timer's own id makes the running timer emit timeout at once on
    // the calling thread; no interval has to pass.
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

TEST(CountdownWidget, CountsFromItsSecondsToZeroAndEndsOnceAtTheTickAfter) {
    int ends = 0;
    CountdownWidget countdown(10, [&] { ++ends; });
    auto *timer = countdown.findChild<QTimer *>();
    EXPECT_EQ(countdown.text(), "10");
    // Ten ticks take the text from 9 down to 0 without ending; only the eleventh runs the callback
    // and stops the timer.
    for (int expected = 9; expected >= 0; --expected) {
        fire(timer);
        EXPECT_EQ(countdown.text(), QString::number(expected));
    }
    EXPECT_EQ(ends, 0);
    fire(timer);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(countdown.text(), "0");
}

TEST(AnimatedPageView, ShowsOnlyTheSelectedPageOnceASlideEndsEvenWhenAnotherCutsIn) {
    AnimatedPageView view;
    view.resize(400, 300);
    std::vector<QWidget *> pages;
    for (int i = 0; i < 3; ++i) {
        pages.push_back(new QWidget);
        view.addPage(pages.back());
    }
    view.show();
    QSignalSpy changes(&view, &AnimatedPageView::currentChanged);

    // An out-of-range index and the current index both leave currentChanged unemitted.
    view.animateTo(3);  // no such page
    view.animateTo(0);  // already selected
    EXPECT_EQ(changes.count(), 0);

    view.animateTo(2);
    // Interrupting the first slide still emits one change per request, and the view settles on
    // page 1.
    view.animateTo(1);  // while the first slide runs
    EXPECT_EQ(view.currentIndex(), 1);
    EXPECT_EQ(changes.count(), 2);
    ASSERT_TRUE(waitUntil([&] { return !pages[2]->isVisible(); }));
    EXPECT_FALSE(pages[0]->isVisible());
    // The settled page fills the view, and keeps filling it after a resize.
    EXPECT_EQ(pages[1]->geometry(), view.rect());
    view.resize(500, 300);
    EXPECT_EQ(pages[1]->geometry(), view.rect());
}

TEST(BottomMessageBar, ReplacesTheBarShownBeforeAndFollowsThePageWidth) {
    QWidget page;
    page.resize(600, 400);
    page.show();
    QPointer<BottomMessageBar> first = new BottomMessageBar("first", "Close", std::chrono::seconds(5), &page);
    auto *second = new BottomMessageBar("second", "Close", std::chrono::seconds(5), &page);
    // Creating a second bar on the same page hides the first.
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    page.resize(700, 400);
    EXPECT_EQ(second->width(), 700);
    // Firing the bar's own timer ends its five-second display at once, hiding it.
    fire(second->findChild<QTimer *>());
    EXPECT_FALSE(second->isVisible());
}

// The real component, with its states fed by the test.
class FedExamFormBloc : public ExamFormBloc {
public:
    using ExamFormBloc::emit;
};

TEST(SubmittingResponseDialog, FollowsTheSubmissionAndSavesBesideItLeaveItsOutcomeInPlace) {
    QWidget window;
    auto *navigator = new Navigator(&window);
    navigator->resize(800, 600);
    window.show();
    navigator->push(new QWidget);
    auto bloc = std::make_shared<FedExamFormBloc>();
    // A saving-success state present when the dialog opens leaves it empty; only a submitting
    // state gives it text.
    bloc->emit(ExamSavingResponsesSuccessState{});
    submittingResponseDialog(navigator->topRoute(), bloc);
    QWidget *dialog = navigator->topRoute();
    EXPECT_TRUE(labelTexts(dialog).isEmpty());
    EXPECT_TRUE(buttonTexts(dialog).isEmpty());

    bloc->emit(ExamSubmittingResponsesState{});
    EXPECT_EQ(labelTexts(dialog), QStringList{"Submitting your response..."});
    bloc->emit(ExamSavingResponsesState{});
    EXPECT_EQ(labelTexts(dialog), QStringList{"Submitting your response..."});
    bloc->emit(ExamSubmittingResponsesFailedState{"Exception: no way"});
    // The later saving state must not replace the failure message or its Close button.
    bloc->emit(ExamSavingResponsesSuccessState{});
    EXPECT_TRUE(labelTexts(dialog).contains("Exception: no way"));
    EXPECT_EQ(buttonTexts(dialog), QStringList{"Close"});
}

}  // namespace

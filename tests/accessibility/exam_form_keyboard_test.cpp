// The exam form from the keyboard: Ctrl+Enter on the last question and the
// fifteen-minute reminder beside the page buttons.
#include "screens/exam_form/components/exam_time_reminder_snackbar.h"
#include "screens/exam_form_fixture.h"
#include "widgets/bottom_message_bar.h"
#include "widgets/confirm_submit_dialog.h"

#include <QPushButton>

using namespace exam_form_test;
using namespace widget_finders;

namespace {

using ExamFormKeyboardTest = ExamFormTest;

// Ctrl+Enter moves on like "Next"; where there is no next question it puts the
// keyboard on "Submit", which asks before anything is sent.
TEST_F(ExamFormKeyboardTest, CtrlEnterOnTheLastQuestionGoesToSubmitWithoutSubmitting) {
    open(makeExam({4, 6}));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    answer()->setFocus();
    QTest::keyClick(answer(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(pages()->currentIndex(), 1);
    ASSERT_TRUE(waitUntil([this] { return formBloc->saves == 1; }));

    QTest::keyClicks(answer(), "last");
    QTest::keyClick(answer(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(pages()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), button(currentItem(), "Submit"));
    EXPECT_EQ(top(), screen) << "nothing opens yet";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto *confirm = topAs<ConfirmSubmitDialog>();
    ASSERT_NE(confirm, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(top(), confirm) << "only its buttons close the confirmation";
    QCoreApplication::processEvents();
    EXPECT_EQ(formBloc->saves, 1);
    EXPECT_EQ(formBloc->submits, 0);
    EXPECT_EQ(screen->exam().exam_items[1].response_log->responses, "last") << "no line break added";
}

// While the reminder is shown the page buttons move up above it; they come back
// once it goes. Its "Close" answers Enter.
TEST_F(ExamFormKeyboardTest, TheReminderCoversNeitherPreviousNorNext) {
    open(makeExam());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QAbstractButton *previous = button(currentItem(), "Previous");
    QAbstractButton *next = button(currentItem(), "Next");
    const auto onScreen = [this](QWidget *w) { return QRect(w->mapTo(screen, QPoint(0, 0)), w->size()); };
    const QRect nextBefore = onScreen(next);

    showExamTimeReminderSnackbar(screen);
    auto *bar = screen->findChild<BottomMessageBar *>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitUntil([&] { return bar->geometry().bottom() == screen->rect().bottom(); }));
    QCoreApplication::processEvents();  // the last relayout
    for (QAbstractButton *b : {previous, next}) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_FALSE(onScreen(b).intersects(bar->geometry())) << b->text().toStdString();
    }
    EXPECT_LT(onScreen(next).bottom(), nextBefore.bottom());

    QAbstractButton *close = button(bar, "Close");
    close->setFocus(Qt::TabFocusReason);
    QTest::keyClick(close, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !screen->findChild<BottomMessageBar *>(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(onScreen(next), nextBefore);
}

}  // namespace

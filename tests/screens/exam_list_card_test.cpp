#include "app_style.h"
#include "platform/date_time.h"
#include "platform/navigator.h"
#include "screens/exam_list/components/exam_list_card_widget.h"
#include "screens/exam_list/components/reopen_dialog.h"
#include "support/coroutine_runner.h"
#include "widgets/elided_label.h"
#include "widgets/widget_finders.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace widget_finders;

namespace {

const QDateTime start(QDate(2026, 3, 10), QTime(9, 0));
const QDateTime end(QDate(2026, 3, 10), QTime(11, 0));

// An exam whose signed-in student's own state is given; the exam row's status
// columns (the server's) say the opposite, and must not count.
ExamModel exam(std::optional<std::int64_t> examStatus, std::optional<std::int64_t> transmission,
               bool answersLogged = true) {
    ExamModel exam;
    exam.id = 7;
    exam.term = "Midterm";
    exam.start_date_time = "2026-03-10 09:00:00";
    exam.end_date_time = "2026-03-10T11:00:00";
    exam.time_limit = 60;
    exam.exam_status_id = examStatus == 1 ? 0 : 1;
    exam.transmission_status_id = transmission == 1 ? 0 : 1;
    exam.progress.exam_status_id = examStatus;
    exam.progress.transmission_status_id = transmission;
    exam.progress.answers_logged = answersLogged;
    return exam;
}

// The card judged at `now`, shown so that its visible parts can be read.
struct CardTest : ::testing::Test {
    CardTest() { AppStyle::apply(*qApp); }
    ~CardTest() override { Clock::set({}); }

    ExamListCardWidget *build(ExamModel model, QDateTime now) {
        Clock::set([now] { return now; });
        card = std::make_unique<ExamListCardWidget>(std::move(model), std::make_shared<ExamBloc>(), 101);
        card->resize(400, 200);
        card->show();
        return card.get();
    }

    // The action button's text, with " (disabled)" when it cannot be pressed; empty when there is none.
    QString action() const {
        const auto *b = card->findChild<QPushButton *>("cardAction");
        if (!b || !b->isVisible()) return {};
        EXPECT_EQ(b->accessibleName(), b->text());
        return b->text() + (b->isEnabled() ? "" : " (disabled)");
    }
    bool hasMenu() const { return byName<QAbstractButton>(card.get(), "More") != nullptr; }

    std::unique_ptr<ExamListCardWidget> card;
};

struct Moment {
    const char *name;
    QDateTime now;
    bool inWindow;
    bool afterEnd;
};

struct Statuses {
    std::optional<std::int64_t> examStatus;
    std::optional<std::int64_t> transmission;
    bool answersLogged;
    const char *buttonInWindow;
};

const Moment moments[] = {
    {"BeforeStart", start.addSecs(-1), false, false}, {"AtStart", start, true, false},
    {"Inside", start.addSecs(3600), true, false},     {"AtEnd", end, true, false},
    {"AfterEnd", end.addSecs(1), false, true},
};

const Statuses statuses[] = {
    {std::nullopt, std::nullopt, false, "Start Exam"}, {std::nullopt, 0, false, "Start Exam"},
    {std::nullopt, 1, false, "Start Exam"},            {0, std::nullopt, false, "Start Exam"},
    {0, 0, false, "Start Exam"},                       {0, 1, false, "Start Exam"},
    {1, std::nullopt, true, "Resubmit"},               {1, 0, true, "Resubmit"},
    {1, 1, true, "Submitted (disabled)"},
    // Taken, but none of the student's answers is logged: there is nothing of theirs to send.
    {1, 0, false, ""},
};

class CardActions : public CardTest, public ::testing::WithParamInterface<std::tuple<Moment, Statuses>> {};

TEST_P(CardActions, TheButtonFollowsTheWindowAndStatusesAndTheMenuAPastOrTakenExam) {
    const auto &[moment, status] = GetParam();
    build(exam(status.examStatus, status.transmission, status.answersLogged), moment.now);

    EXPECT_EQ(action(), moment.inWindow ? status.buttonInWindow : "");
    EXPECT_EQ(hasMenu(), moment.afterEnd || status.examStatus == 1);
}

std::string optionalName(std::optional<std::int64_t> value) { return value ? std::to_string(*value) : "Absent"; }

std::string caseName(const ::testing::TestParamInfo<std::tuple<Moment, Statuses>> &info) {
    const Moment &moment = std::get<0>(info.param);
    const Statuses &status = std::get<1>(info.param);
    return std::string(moment.name) + "_Exam" + optionalName(status.examStatus) + "_Sent" +
           optionalName(status.transmission) + (status.answersLogged ? "_Logged" : "");
}

INSTANTIATE_TEST_SUITE_P(Table, CardActions, ::testing::Combine(::testing::ValuesIn(moments), ::testing::ValuesIn(statuses)),
                         caseName);

struct BadDates {
    const char *name;
    std::optional<std::string> start;
    std::optional<std::string> end;
};

class CardUnreadableDates : public CardTest, public ::testing::WithParamInterface<BadDates> {};

// Our choice: such an exam is outside its window and never past its end, so only a
// taken exam offers the menu.
TEST_P(CardUnreadableDates, CountAsOutsideTheWindow) {
    for (const std::optional<std::int64_t> examStatus : {std::optional<std::int64_t>{}, std::optional<std::int64_t>{1}}) {
        ExamModel model = exam(examStatus, 0);
        model.start_date_time = GetParam().start;
        model.end_date_time = GetParam().end;
        build(model, start.addSecs(3600));
        EXPECT_EQ(action(), "");
        EXPECT_EQ(hasMenu(), examStatus == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Dates, CardUnreadableDates,
                         ::testing::Values(BadDates{"NoStart", std::nullopt, "2026-03-10 11:00:00"},
                                           BadDates{"NoEnd", "2026-03-10 09:00:00", std::nullopt},
                                           BadDates{"TextStart", "tomorrow", "2026-03-10 11:00:00"},
                                           BadDates{"TextEnd", "2026-03-10 09:00:00", "2026-13-45 11:00:00"}),
                         [](const auto &info) { return info.param.name; });

// The student's own extension keeps the exam in their window past the server's end,
// and a window the school moved later counts for them too.
TEST_F(CardTest, TheWindowEndsAtTheLaterOfTheServersEndAndTheStudentsExtension) {
    ExamModel extended = exam(1, 0);
    extended.progress.end_date_time = "2026-03-10 11:30:00";
    build(extended, end.addSecs(20 * 60));
    EXPECT_EQ(action(), "Resubmit");

    ExamModel movedBySchool = exam(1, 0);
    movedBySchool.progress.end_date_time = "2026-03-10 10:30:00";
    build(movedBySchool, end.addSecs(-60));
    EXPECT_EQ(action(), "Resubmit");
    build(movedBySchool, end.addSecs(1));
    EXPECT_EQ(action(), "");
}

TEST_F(CardTest, ShowsTheTermItemsPointsAndTimeLimit) {
    ExamModel model = exam(std::nullopt, std::nullopt);
    for (std::int64_t points : {2, 5, 0}) {
        ExamItemModel item;
        item.points = points;
        model.exam_items.push_back(item);
    }
    build(model, start);
    EXPECT_EQ(labelTexts(card.get()), QStringList({"Midterm", "Items: 3", "Points: 7", "Time Limit: 60 Minutes"}));
}

// Our choices for what a card lacks: an exam without a term is named by its id, an
// item without points counts for none, and a missing time limit says so.
TEST_F(CardTest, AbsentTermPointsAndTimeLimitHaveReadableStandIns) {
    ExamModel model = exam(std::nullopt, std::nullopt);
    model.term.reset();
    model.time_limit.reset();
    model.exam_items.resize(2);
    model.exam_items[0].points = 3;
    build(model, start);
    EXPECT_EQ(labelTexts(card.get()), QStringList({"Exam 7", "Items: 2", "Points: 3", "Time Limit: Not set"}));
}

TEST_F(CardTest, ALongTermIsCutToOneLineButKeepsItsWholeText) {
    ExamModel model = exam(std::nullopt, std::nullopt);
    model.term = std::string(200, 'W');
    build(model, start);
    auto *title = card->findChild<ElidedLabel *>("cardTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text().size(), 200);
    EXPECT_EQ(title->accessibleName(), title->text());
    const QStringList shown = title->shownLines(title->width());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith(QChar(0x2026))) << shown[0].toStdString();
    EXPECT_LE(title->width(), card->width());
}

// The menu is a popup of the application: while it is open and after its entry is
// chosen, the application stays the active one, which the exam form's focus guard
// relies upon.
TEST_F(CardTest, TheMenuOpensTheReopenDialogWithoutTheApplicationLeavingTheActiveState) {
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget window;
    auto *navigator = new Navigator;
    (new QVBoxLayout(&window))->addWidget(navigator);
    window.resize(900, 600);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    QSignalSpy stateChanges(qApp, &QGuiApplication::applicationStateChanged);

    Clock::set([] { return end.addDays(1); });
    auto *page = new QWidget;
    auto *examCard = new ExamListCardWidget(exam(std::nullopt, std::nullopt), std::make_shared<ExamBloc>(), 101, page);
    (new QVBoxLayout(page))->addWidget(examCard);
    navigator->push(page);

    // By keyboard alone: Tab to the menu button, Enter opens it, Enter chooses.
    QAbstractButton *more = byName<QAbstractButton>(examCard, "More");
    more->setFocus(Qt::TabFocusReason);
    QTest::keyClick(more, Qt::Key_Return);
    auto *menu = examCard->findChild<QMenu *>();
    ASSERT_TRUE(test_support::waitUntil([&] { return menu->isVisible(); }));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Reopen Exam");
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);

    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(test_support::waitUntil([&] { return qobject_cast<ReopenDialog *>(navigator->topRoute()); }));
    EXPECT_FALSE(menu->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    EXPECT_EQ(stateChanges.count(), 0);
}

}  // namespace

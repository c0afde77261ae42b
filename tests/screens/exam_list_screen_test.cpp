/*
 * Drives the exam list screen against a database seeded with three exams of class 10 and a frozen
 * clock. It checks how cards, the loading placeholder and read errors appear, and how the access
 * dialogs lead to the exam form. The fixture builds a window whose only child is a navigator
 * holding one placeholder route, so each opened page sits at route 1 above it. open() pushes a
 * page that shares the fixture's ExamBloc and waits for that bloc to settle. card() and
 * errorBody() then read the page's visible widgets, and tests follow the pushed routes through the
 * navigator's top route or a route index.
 */
#include "app_style.h"
#include "data/database/database_helper.h"
#include "data/database/exam_dao.h"
#include "data/database/exam_item_dao.h"
#include "platform/date_time.h"
#include "platform/bcrypt.h"
#include "platform/navigator.h"
#include "platform/pending_work.h"
#include "platform/settings.h"
#include "screens/error_page/error_page_screen.h"
#include "screens/exam_form/exam_form_screen.h"
#include "screens/exam_list/components/declaration_dialog.h"
#include "screens/exam_list/components/exam_list_card_widget.h"
#include "screens/exam_list/components/exam_shimer_loading.h"
#include "screens/exam_list/components/reopen_dialog.h"
#include "screens/exam_list/exam_list_screen.h"
#include "support/coroutine_runner.h"
#include "support/temp_workdir.h"
#include "widgets/widget_finders.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace widget_finders;
using test_support::await;
using test_support::waitUntil;

namespace {

// Student id handed to every page; the access tests check that the opened form carries it back.
constexpr std::int64_t userId = 101;
// Frozen time returned by Clock: it falls inside the Midterm and Quiz windows and after the
// Final's, which decides which button each card shows.
const QDateTime now(QDate(2026, 3, 10), QTime(10, 0));

// A class (10) with an exam open now, an exam without items and an exam whose
// window has passed, stored as the synchronisation stores them (passwords hashed).
struct ExamListScreenTest : ::testing::Test {
    // Members are constructed before this body runs, workdir first, so the temporary working
    // directory already exists when the inserts below run.
    ExamListScreenTest() {
        AppStyle::apply(*qApp);
        // With Qt's default, closing the last visible window would quit the application between
        // tests.
        QApplication::setQuitOnLastWindowClosed(false);
        Settings settings;
        // A low bcrypt cost keeps the hashes made during tests cheap, since each step up doubles
        // the work.
        settings.bcryptCost = 4;
        Settings::setCurrent(settings);
        // Every read of the clock now returns the frozen time, so the open, empty and past exams
        // keep those states whatever the real time is.
        Clock::set([] { return now; });

        std::vector<ExamModel> exams;
        // Exam 1 has a password and, below, two items; exam 2 has no items; exam 3 ended earlier
        // and carries only a reopen password.
        for (const Json &row : Json::array({
                 {{"id", 1}, {"classlist_id", 10}, {"term", "Midterm"}, {"start_date_time", "2026-03-10 09:00:00"},
                  {"end_date_time", "2026-03-10 11:00:00"}, {"time_limit", 60}, {"exam_password", "Open-1"}},
                 {{"id", 2}, {"classlist_id", 10}, {"term", "Quiz"}, {"start_date_time", "2026-03-10 09:00:00"},
                  {"end_date_time", "2026-03-10 11:00:00"}, {"time_limit", 15}},
                 {{"id", 3}, {"classlist_id", 10}, {"term", "Final"}, {"start_date_time", "2026-03-01 09:00:00"},
                  {"end_date_time", "2026-03-01 11:00:00"}, {"time_limit", 90}, {"reopen_password", "Again-1"}}})) {
            exams.push_back(ExamModel::fromJson(row));
        }
        await(ExamDao::instance().insertExams(exams));
        // Both items belong to exam 1, so its card reads Items: 2 and Points: 2 + 3 = 5, while
        // exam 2 shows zeros.
        await(ExamItemDao::instance().insertExamItems({ExamItemModel::fromJson({{"id", 1}, {"exam_id", 1}, {"points", 2}}),
                                                       ExamItemModel::fromJson({{"id", 2}, {"exam_id", 1}, {"points", 3}})}));

        // The layout reparents the navigator into the window, which then owns it; zero margins let
        // the navigator fill the 1024 by 768 window.
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(navigator);
        window.resize(1024, 768);
        window.show();
        // With this route at index 0, a page pushed by open() is at index 1, and popping it leaves
        // a route count of 1.
        navigator->push(new QWidget);  // the class list
    }
    ~ExamListScreenTest() override {
        Clock::set({});
        Settings::setCurrent(std::string("the settings have not been read"));
    }

    // Waits until the state is neither initial nor loading, so either the cards or the error page
    // is in place. EXPECT_TRUE is used because gtest's ASSERT macros need a void function; a
    // timeout is reported but the page is still returned.
    ExamListScreen *open() {
        page = new ExamListScreen(10, userId, examBloc);
        navigator->push(page);
        EXPECT_TRUE(waitUntil([this] { return !std::holds_alternative<ExamLoadingState>(examBloc->state()) &&
                                              !std::holds_alternative<ExamInitialState>(examBloc->state()); }));
        return page;
    }

    // Matches a visible card on its first label, the exam's term, and returns nullptr when none
    // matches, which the denial test relies on once the cards are replaced.
    ExamListCardWidget *card(const QString &term) const {
        for (auto *c : page->findChildren<ExamListCardWidget *>()) {
            if (c->isVisible() && labelTexts(c).value(0) == term) return c;
        }
        return nullptr;
    }

    // Gives an empty list when there is no error page or it is hidden, so a loaded page compares
    // unequal to any error text.
    QStringList errorBody() const {
        auto *error = page->findChild<ErrorPage *>();
        return error && error->isVisible() ? labelTexts(error) : QStringList();
    }

    // Types into the dialog's field named `field` and presses `confirm`.
    void enter(QWidget *dialog, const QString &field, const QString &text, const QString &confirm) {
        // The typed text is added at the field's cursor, so a field must be empty for its contents
        // to equal what was typed.
        QTest::keyClicks(byName<QLineEdit>(dialog, field), text);
        QTest::mouseClick(byName<QAbstractButton>(dialog, confirm), Qt::LeftButton);
    }

    test_support::TempWorkdir workdir;
    // Members are destroyed in reverse order of declaration, so the window goes before workdir and
    // takes the navigator and every route still pushed with it.
    QWidget window;
    Navigator *navigator = new Navigator;
    // One bloc is shared by every page and by the tests' listeners, so its state is what open()
    // and the waits read.
    std::shared_ptr<ExamBloc> examBloc = std::make_shared<ExamBloc>();
    ExamListScreen *page = nullptr;
};

// Quiz has no items but still offers Start Exam; the past Final has a single untitled button, its
// More menu; cards run left to right as Midterm, Quiz, Final.
TEST_F(ExamListScreenTest, ShowsACardPerExamOfTheClassWithItsItemsPointsAndTimeLimit) {
    open();
    ASSERT_NE(card("Midterm"), nullptr);
    EXPECT_EQ(labelTexts(card("Midterm")), QStringList({"Midterm", "Items: 2", "Points: 5", "Time Limit: 60 Minutes"}));
    EXPECT_EQ(labelTexts(card("Quiz")), QStringList({"Quiz", "Items: 0", "Points: 0", "Time Limit: 15 Minutes"}));
    EXPECT_EQ(buttonTexts(card("Quiz")), QStringList{"Start Exam"});
    EXPECT_EQ(buttonTexts(card("Final")), QStringList{""}) << "a past exam has only its menu";
    EXPECT_NE(byName<QAbstractButton>(card("Final"), "More"), nullptr);
    EXPECT_LT(card("Midterm")->x(), card("Quiz")->x());
    EXPECT_LT(card("Quiz")->x(), card("Final")->x());
    EXPECT_TRUE(labelTexts(page).contains("E X A M S"));
    EXPECT_NE(byName<QToolButton>(page, "Back"), nullptr);
}

// Builds the page without open() so the listener below is attached before the read finishes; it
// sees the loading state with the placeholder and the loaded state without it, giving true then
// false.
TEST_F(ExamListScreenTest, ShowsThePlaceholderWhileReading) {
    page = new ExamListScreen(10, userId, examBloc);
    navigator->push(page);
    // Heard after the page's own listener, so the body is already rebuilt.
    QObject receiver;
    std::vector<bool> placeholderShown;
    examBloc->listen(&receiver, [&](const ExamState &) {
        placeholderShown.push_back(byName<ExamShimerLoading>(page, "Loading") != nullptr);
    });
    // Waits for the loaded state only; an error state would time out and fail here.
    ASSERT_TRUE(waitUntil([this] { return std::holds_alternative<ExamLoadedState>(examBloc->state()); }));
    EXPECT_EQ(placeholderShown, (std::vector<bool>{true, false})) << "while loading, then the cards";
}

TEST_F(ExamListScreenTest, AFailedReadShowsItsTextAndGoBackClosesThePageAndItsComponent) {
    // Dropping the items table makes the exam read fail, so the page shows the error page with
    // text starting "Exception: Failed to get exams: ".
    await(await(DatabaseHelper::instance().database())->execute("DROP TABLE exam_items"));
    open();
    const QStringList body = errorBody();
    ASSERT_EQ(body.size(), 2);
    EXPECT_EQ(body[0], "Oops! Something went wrong:");
    EXPECT_TRUE(body[1].startsWith("Exception: Failed to get exams: ")) << body[1].toStdString();

    // Going back pops the page, leaving only the placeholder route.
    QTest::mouseClick(button(page, "Go Back"), Qt::LeftButton);
    EXPECT_EQ(navigator->routeCount(), 1);
    // Delivering the posted DeferredDelete events runs any pending deleteLater calls now, so the
    // bloc's closing with the page is visible before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(examBloc->isClosed());
}

// The typed entry differs from the stored password only in letter case, so the case-sensitive
// check denies access and opens a 401 error page above the dialog.
TEST_F(ExamListScreenTest, AWrongPasswordOpensTheAccessErrorWhoseGoBackReturnsToTheDialog) {
    open();
    QTest::mouseClick(button(card("Midterm"), "Start Exam"), Qt::LeftButton);
    auto *dialog = qobject_cast<DeclarationDialog *>(navigator->topRoute());
    ASSERT_NE(dialog, nullptr);

    enter(dialog, "Exam password", "open-1", "Agree & Start Exam");
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<ErrorPage *>(navigator->topRoute()); }));
    EXPECT_EQ(labelTexts(navigator->topRoute()), QStringList({"ERROR 401:", "Exception: Invalid Exam Password"}));

    // Going back from the error page pops only that page; the dialog beneath still holds the typed
    // text.
    QTest::mouseClick(button(navigator->topRoute(), "Go Back"), Qt::LeftButton);
    EXPECT_EQ(navigator->topRoute(), dialog);
    EXPECT_EQ(byName<QLineEdit>(dialog, "Exam password")->text(), "open-1") << "the entry is kept for another try";

    // The decision replaced the cards: the page beneath now says to try later.
    QTest::mouseClick(button(dialog, "Go Back"), Qt::LeftButton);
    EXPECT_EQ(navigator->topRoute(), page);
    EXPECT_EQ(errorBody(), QStringList({"Oops! Something went wrong:", "Please Try again later."}));
    EXPECT_EQ(card("Midterm"), nullptr);
}

// Counts ExamFormScreen routes anywhere on the stack, adding 1 per successful cast, so a second
// form hidden under the top is still caught.
int openExamForms(const Navigator *navigator) {
    int forms = 0;
    for (int i = 0; i < navigator->routeCount(); ++i) forms += qobject_cast<ExamFormScreen *>(navigator->routeAt(i)) != nullptr;
    return forms;
}

// A slow school computer takes a while over the password check: a second press, or
// a second Enter, in that time must not open a second form with its own countdown
// and focus guard.
TEST_F(ExamListScreenTest, PressesDuringAPasswordCheckOpenOneExamForm) {
    // Rehashing at cost 11 instead of 4 makes the check 2^7 = 128 times slower, so the second
    // click after 40 ms and the Enter both land while the first check runs.
    await(await(DatabaseHelper::instance().database())
              ->execute("UPDATE exams SET exam_password = ? WHERE id = 1", {bcrypt::hash("Open-1", 11)}));
    open();
    // Counts granted and denied states together, so an extra check adds a decision even when it
    // opens no form.
    int decisions = 0;
    QObject counter;
    examBloc->listen(&counter, [&](const ExamState &state) {
        decisions += std::holds_alternative<ExamAccessGrantedState>(state) ||
                     std::holds_alternative<ExamAccessDeniedState>(state);
    });
    QTest::mouseClick(button(card("Midterm"), "Start Exam"), Qt::LeftButton);
    auto *dialog = qobject_cast<DeclarationDialog *>(navigator->topRoute());
    ASSERT_NE(dialog, nullptr);
    auto *password = byName<QLineEdit>(dialog, "Exam password");
    QTest::keyClicks(password, "Open-1");
    QTest::mouseClick(byName<QAbstractButton>(dialog, "Agree & Start Exam"), Qt::LeftButton);
    QTest::qWait(40);
    QTest::mouseClick(byName<QAbstractButton>(dialog, "Agree & Start Exam"), Qt::LeftButton);
    QTest::keyClick(password, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<ExamFormScreen *>(navigator->topRoute()); }, 30000));
    // Draining the pending work lets any late check finish before the counts are read.
    ASSERT_TRUE(waitUntil([] { return PendingWork::count() == 0; }, 30000));
    EXPECT_EQ(decisions, 1) << "one decision for the three presses";
    EXPECT_EQ(openExamForms(navigator), 1);

    // A grant for an exam whose form is already open opens nothing more.
    const ExamModel exam = static_cast<ExamFormScreen *>(navigator->topRoute())->exam();
    // Sends the grant request for the already open exam straight to the bloc, with no dialog
    // involved.
    examBloc->add(ConfirmDeclarationEvent{"Open-1", exam, std::nullopt});
    ASSERT_TRUE(waitUntil([this] { return std::holds_alternative<ExamAccessGrantedState>(examBloc->state()); }, 30000));
    ASSERT_TRUE(waitUntil([] { return PendingWork::count() == 0; }, 30000));
    EXPECT_EQ(openExamForms(navigator), 1);
}

// One access path: the card to use, how its dialog is opened, and the field, password and confirm
// button used there.
struct AccessCase {
    const char *name;
    const char *term;
    const char *action;  // the card's button, or "Reopen Exam" from its menu
    const char *field;
    const char *password;
    const char *confirm;
};

class ExamListAccess : public ExamListScreenTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(ExamListAccess, TheRightPasswordOpensTheExamFormAboveTheDialog) {
    open();
    ExamListCardWidget *examCard = card(GetParam().term);
    // The reopen dialog is reached through the card's menu; its first action is triggered directly
    // and the menu is then hidden.
    if (QString(GetParam().action) == "Reopen Exam") {
        QTest::mouseClick(byName<QAbstractButton>(examCard, "More"), Qt::LeftButton);
        auto *menu = examCard->findChild<QMenu *>();
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
        menu->actions().at(0)->trigger();
        menu->hide();
    } else {
        QTest::mouseClick(button(examCard, GetParam().action), Qt::LeftButton);
    }
    QWidget *dialog = navigator->topRoute();
    ASSERT_TRUE(qobject_cast<AccessDialog *>(dialog));

    enter(dialog, GetParam().field, GetParam().password, GetParam().confirm);
    // The form opens right above the dialog (a form past its end shows its time-out over itself).
    const int formIndex = navigator->routeCount();
    ASSERT_TRUE(waitUntil([&] { return navigator->routeCount() > formIndex; }));
    auto *form = qobject_cast<ExamFormScreen *>(navigator->routeAt(formIndex));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->exam().term, GetParam().term);
    EXPECT_EQ(form->userId(), userId);
    EXPECT_EQ(navigator->routeAt(formIndex - 1), dialog) << "the dialog stays beneath the form";
    EXPECT_EQ(navigator->routeAt(formIndex - 2), page);
}

// Each instance is named after its case, giving the Declaration and Reopen variants.
INSTANTIATE_TEST_SUITE_P(Dialogs, ExamListAccess,
                         ::testing::Values(AccessCase{"Declaration", "Midterm", "Start Exam", "Exam password", "Open-1",
                                                      "Agree & Start Exam"},
                                           AccessCase{"Reopen", "Final", "Reopen Exam", "Reopen Password", "Again-1",
                                                      "Reopen Exam"}),
                         [](const auto &info) { return info.param.name; });

}  // namespace

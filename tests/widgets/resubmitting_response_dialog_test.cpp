/*
 * Runs a resubmission end to end against a loopback school server in a temporary workdir. The
 * fixture seeds the local database with one exam whose progress is not yet transmitted and one
 * logged answer, then shows that exam's card in the application window. Pressing Resubmit pushes
 * the dialog at once, empty; it then shows progress and a success or error status in the label
 * named resubmitStatus. Per-endpoint server faults decide the outcome, and the tests read back the
 * stored transmission status and the submissions the server received.
 */
#include "app_style.h"
#include "data/database/database_helper.h"
#include "data/database/exam_progress_dao.h"
#include "platform/date_time.h"
#include "platform/navigator.h"
#include "platform/window_control.h"
#include "screens/exam_list/components/exam_list_card_widget.h"
#include "support/coroutine_runner.h"
#include "support/school_server.h"
#include "support/temp_workdir.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/resubmitting_response_dialog.h"
#include "widgets/widget_finders.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using marevo::demo::EndpointFault;
using namespace widget_finders;
using test_support::await;
using test_support::waitUntil;

namespace {

// Used for seeding the progress and log rows, reading progress back and building the card, so all
// three refer to the same student.
constexpr std::int64_t userId = 101;
const std::string submissionPath = "//apis/api_exam_responses/add";

// An exam taken but not accepted by the server, with one logged answer, shown as a
// card in the application window, and the school's server on loopback.
struct ResubmitTest : ::testing::Test {
    ResubmitTest() {
        AppStyle::apply(*qApp);
        QApplication::setQuitOnLastWindowClosed(false);  // the test's process outlives the window
        await(db->execute("INSERT INTO exams (id, classlist_id, term) VALUES (1, 10, 'Midterm')"));
        // transmission_status_id starts at 0, which the failure test expects to keep and the
        // success test expects to become 1.
        await(db->execute("INSERT INTO exam_progress (exam_id, user_id, exam_status_id, transmission_status_id) "
                          "VALUES (1, ?, 1, 0)",
                          {userId}));
        // Two items although only item 1 has a logged answer; the success test still expects two
        // responses in the submission.
        await(db->execute("INSERT INTO exam_items (id, exam_id, points) VALUES (1, 1, 5), (2, 1, 5)"));
        await(db->execute("INSERT INTO responses_log (user_id, classlist_id, exam_id, exam_item_id, responses) "
                          "VALUES (?, 10, 1, 1, 'logged answer')",
                          {userId}));

        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(navigator);
        WindowControl::instance().prepare(&window, [] {});
        window.resize(1024, 768);
        window.show();

        ExamModel exam;
        exam.id = 1;
        exam.term = "Midterm";
        // Starting an hour ago and ending an hour from now places the exam around the current time
        // when the card is built.
        exam.start_date_time = formatLocalDateTime(QDateTime::currentDateTime().addSecs(-3600));
        exam.end_date_time = formatLocalDateTime(QDateTime::currentDateTime().addSecs(3600));
        // Progress is read from the seeded row, so the card is built with the untransmitted
        // status.
        exam.progress = await(ExamProgressDao::instance().getProgress(1, userId));
        auto *page = new QWidget;
        (new QVBoxLayout(page))->addWidget(new ExamListCardWidget(exam, std::make_shared<ExamBloc>(), userId));
        navigator->push(page);
    }

    // Presses "Resubmit"; the dialog opens at once, before the resubmission starts.
    QWidget *resubmit() {
        // Route 0 is the page holding the card, searched even when a dialog lies above it.
        QTest::mouseClick(button(navigator->routeAt(0), "Resubmit"), Qt::LeftButton);
        QWidget *dialog = navigator->topRoute();
        EXPECT_TRUE(qobject_cast<ResubmittingResponseDialog *>(dialog));
        return dialog;
    }
    static void expectEmpty(QWidget *dialog) {
        EXPECT_TRUE(labelTexts(dialog).isEmpty()) << "nothing started yet: an empty dialog";
        EXPECT_TRUE(buttonTexts(dialog).isEmpty());
    }
    QString status(QWidget *dialog) const {
        auto *label = dialog->findChild<QLabel *>("resubmitStatus");
        // Returns empty while the status label is missing or hidden, so the waits tell "not
        // started" apart from any status.
        return label && label->isVisible() ? label->text() : QString();
    }
    Json transmission() {
        return await(db->query("SELECT transmission_status_id FROM exam_progress WHERE exam_id = 1 AND user_id = ?",
                               {userId}))
            .at(0)["transmission_status_id"];
    }

    // Declared before db, so the server and the workdir are constructed before the database member
    // is initialised and destroyed after it.
    test_support::SchoolServer server;
    test_support::TempWorkdir workdir;
    std::shared_ptr<Database> db = await(DatabaseHelper::instance().database());
    QWidget window;
    // Created without a parent; adding it to the window's layout reparents it, and the window
    // deletes it.
    Navigator *navigator = new Navigator;
};

TEST_F(ResubmitTest, ShowsProgressThenSubmittedWhoseCloseEndsTheApplication) {
    // Delaying the answer by 400 ms keeps the progress state on screen long enough to be observed.
    server->setFault(submissionPath, EndpointFault::delayedBy(std::chrono::milliseconds(400)));
    QWidget *dialog = resubmit();
    expectEmpty(dialog);

    ASSERT_TRUE(waitUntil([&] { return status(dialog) == "Submitting your response..."; }));
    EXPECT_NE(dialog->findChild<CircularProgressIndicator *>(), nullptr);
    EXPECT_TRUE(buttonTexts(dialog).isEmpty()) << "a running resubmission cannot be closed";
    // While running, a click beside the dialog leaves it the top route.
    clickBeside(navigator);
    EXPECT_EQ(navigator->topRoute(), dialog);

    ASSERT_TRUE(waitUntil([&] { return status(dialog) == "Submitted"; }));
    EXPECT_NE(byName(dialog, "Success"), nullptr) << "a check mark";
    EXPECT_EQ(transmission(), 1);
    ASSERT_EQ(server->submissions().size(), 1u);
    EXPECT_EQ(server->submissions()[0]["responses"].size(), 2u);

    QTest::mouseClick(button(dialog, "Close"), Qt::LeftButton);
    // Close after a successful resubmission hides the application window.
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ResubmitTest, AServerFaultShowsTheMessageWhoseCloseReturnsToTheList) {
    // A 500 answer with an empty plain-text body fails the submission.
    server->setFault(submissionPath, EndpointFault::answering({500, "", "text/plain"}));
    QWidget *dialog = resubmit();
    expectEmpty(dialog);

    ASSERT_TRUE(waitUntil([&] { return !status(dialog).isEmpty() && status(dialog) != "Submitting your response..."; }));
    EXPECT_EQ(status(dialog), "Exception: Failed To Resubmit you answers. Please Check your internet Connection");
    EXPECT_NE(byName(dialog, "Error"), nullptr);
    // A failed attempt leaves the stored transmission status at 0.
    EXPECT_EQ(transmission(), 0);

    QTest::mouseClick(button(dialog, "Close"), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(navigator->routeCount(), 1);
    EXPECT_NE(button(navigator->topRoute(), "Resubmit"), nullptr) << "the card still offers another try";

    // Clearing the faults lets a second press succeed, showing the card still works after a
    // failure.
    server->clearFaults();
    QWidget *again = resubmit();
    ASSERT_TRUE(waitUntil([&] { return status(again) == "Submitted"; }));
}

}  // namespace

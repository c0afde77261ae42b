// An exam interrupted at each of its moments: the window closed by the desktop, or
// the process killed with SIGKILL. The exam runs in a child process (this binary)
// with real widgets; afterwards the parent reads the database as the next start
// does and checks that no answer the student typed before a close, or saved before
// a kill, is lost, and that the exam's card claims no more than the server confirmed.
#include "blocs/exam_resubmit/exam_resubmit_bloc.h"
#include "data/database/database_helper.h"
#include "data/database/exam_dao.h"
#include "platform/bcrypt.h"
#include "platform/date_time.h"
#include "platform/http_overrides.h"
#include "platform/navigator.h"
#include "platform/window_control.h"
#include "reliability/settings_file.h"
#include "screens/exam_form/components/exam_form_item_widget.h"
#include "screens/exam_form/exam_form_screen.h"
#include "screens/exam_list/components/exam_list_card_widget.h"
#include "support/coroutine_runner.h"
#include "support/school_server.h"
#include "support/temp_workdir.h"
#include "widgets/animated_page_view.h"
#include "widgets/resubmitting_response_dialog.h"
#include "widgets/widget_finders.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <iostream>

using test_support::await;
using test_support::waitUntil;

namespace {

constexpr const char *childFlag = "--exam-moment";  // then the moment and the working directory
constexpr std::int64_t userId = 101;
constexpr std::int64_t examId = 1;
constexpr std::int64_t classId = 10;
const std::string submissionPath = "//apis/api_exam_responses/add";

// ---- the child: one exam, brought to one moment ----

void say(const char *line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

ExamFormItemWidget *page(ExamFormScreen *form) {
    return qobject_cast<ExamFormItemWidget *>(form->tabController()->currentPage());
}

void clickButton(QWidget *root, const QString &text) {
    QAbstractButton *target = widget_finders::button(root, text);
    if (!target) {
        std::printf("no button %s\n", qPrintable(text));
        std::fflush(stdout);
        std::_Exit(4);
    }
    QTest::mouseClick(target, Qt::LeftButton);
}

// Brings the exam to `moment` in `window`, as a student would.
void reach(const std::string &moment, QWidget &window, Navigator *navigator) {
    if (moment == "resubmitting") {
        // As the exam card, which owns it, keeps it for the life of the page.
        static auto bloc = std::make_shared<ExamResubmitBloc>();
        bloc->add(ExamResubmit{examId, userId});
        reSubmittingResponseDialog(navigator->topRoute(), bloc);
        return;
    }
    auto exams = await(ExamDao::instance().getExams(classId, userId));
    auto *form = new ExamFormScreen(exams->at(0), userId, std::nullopt);
    navigator->push(form);
    waitUntil([&] { return page(form)->isVisible(); });
    const auto type = [&](const QString &text) { QTest::keyClicks(page(form)->answerField(), text); };
    const auto storedAnswer = [](const std::string &text) {
        return waitUntil([&] {
            auto db = await(DatabaseHelper::instance().database());
            return !await(db->query("SELECT id FROM responses_log WHERE responses = ?", {text})).empty();
        });
    };
    if (moment == "typing") {
        type("saved at Next");
        clickButton(page(form), "Next");
        storedAnswer("saved at Next");
        type("typed after");
    } else if (moment == "saving") {
        type("first save");
        clickButton(page(form), "Next");
        storedAnswer("first save");
        clickButton(page(form), "Previous");
        waitUntil([&] { return form->tabController()->currentIndex() == 0; });
        type(", then more");
        clickButton(page(form), "Next");  // the kill lands while this save is on its way
    } else if (moment == "submitting") {
        type("submitted");
        form->submit();
    } else if (moment == "extension dialog") {
        // Opened after its end: the time-out comes at once, and the student asks to extend.
        waitUntil([&] { return widget_finders::button(navigator->topRoute(), "Extend") != nullptr; });
        page(form)->answerField()->insertPlainText("typed before extending");
        clickButton(navigator->topRoute(), "Extend");
    } else if (moment == "blur countdown") {
        type("typed before the switch");
        WindowControl::instance().notifyFocusLost();
        storedAnswer("typed before the switch");
        waitUntil([&] { return widget_finders::button(navigator->topRoute(), "Go back") != nullptr; });
    }
    (void)window;
}

// Runs the exam to `moment`, says "ready", then closes the window when the parent
// writes "close" (the desktop's close command), or waits for its kill.
int runExam(const std::string &moment, const QString &workdir) {
    QDir::setCurrent(workdir);
    Settings::setCurrent(Settings::load(QDir(workdir).absoluteFilePath(Settings::fileName).toStdString()));
    MyHttpOverrides::install(std::get<Settings>(Settings::current()).caFile);
    DatabaseHelper::setDirectory(QDir(workdir).absoluteFilePath("databases").toStdString());

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator;
    layout->addWidget(navigator);
    WindowControl::instance().prepare(&window, [] {});
    window.setWindowState(Qt::WindowNoState);
    window.resize(1280, 800);
    window.show();
    navigator->push(new QWidget);  // the exam list beneath
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&WindowControl::instance(), &WindowControl::drained, qApp, &QCoreApplication::quit);

    reach(moment, window, navigator);
    say("ready");
    QSocketNotifier commands(0, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &window, [&] {
        std::string line;
        if (std::getline(std::cin, line) && line == "close") window.close();
    });
    const int status = QApplication::exec();
    // As the application ends: what was asked to be stored reaches the disk.
    DatabaseHelper::instance().waitForPendingWrites(5000);
    say("closed");
    std::_Exit(status);
}

// ---- the parent ----

enum class End { desktopClose, kill };

struct Moment {
    const char *name;
    bool endPassed = false;         // the exam's window is over (opened after a reopen)
    bool alreadyPending = false;    // a failed submission waits for "Resubmit"
    bool serverHolds = false;       // the submission request gets no answer
    // The answers stored afterwards, sorted (empty: none), for each end; a kill may
    // land before or after a write that was under way, so it may allow two.
    std::vector<std::string> afterClose;
    std::vector<std::vector<std::string>> afterKill;
    // The exam card's button afterwards, for each end.
    const char *cardAfterClose;
    const char *cardAfterKill;
};

struct Outcome {
    std::vector<std::string> answers;
    QString card;
    bool resent = false;
};

void prepareSchool(const std::string &workdir, const Moment &moment) {
    DatabaseHelper::setDirectory(workdir + "/databases");
    auto db = await(DatabaseHelper::instance().database());
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime end = moment.endPassed ? now.addSecs(-60) : now.addSecs(60 * 60);
    await(db->execute("INSERT INTO class_list (id, name) VALUES (?, 'Grade 7 - Rizal')", {classId}));
    await(db->execute("INSERT INTO exams (id, classlist_id, term, start_date_time, end_date_time, time_limit, "
                      "time_limit_extension, extension_password) VALUES (?, ?, 'Midterm', ?, ?, 90, 10, ?)",
                      {examId, classId, formatLocalDateTime(end.addSecs(-90 * 60)), formatLocalDateTime(end),
                       bcrypt::hash("more time", 4)}));
    await(db->execute("INSERT INTO exam_items (id, exam_id, points, description) VALUES "
                      "(11, ?, 5, 'First question'), (12, ?, 5, 'Second question')",
                      {examId, examId}));
    if (moment.alreadyPending) {
        await(db->execute("INSERT INTO responses_log (user_id, classlist_id, exam_id, exam_item_id, responses) "
                          "VALUES (?, ?, ?, 11, 'waiting to be resent')",
                          {userId, classId, examId}));
        await(db->execute("INSERT INTO exam_progress (exam_id, user_id, exam_status_id, transmission_status_id) "
                          "VALUES (?, ?, 1, 0)",
                          {examId, userId}));
    }
    DatabaseHelper::setDirectory(std::string());  // the child alone has the file open
}

// What the next start finds: the stored answers, and the card the exam list shows.
Outcome nextStart(const std::string &workdir) {
    DatabaseHelper::setDirectory(workdir + "/databases");
    auto db = await(DatabaseHelper::instance().database());
    Outcome outcome;
    for (const std::int64_t item : {11, 12}) {
        const auto rows = await(db->query("SELECT responses FROM responses_log WHERE exam_item_id = ?", {item}));
        outcome.answers.push_back(rows.empty() || rows[0]["responses"].is_null() ? "" : rows[0]["responses"].get<std::string>());
    }
    // The form shows the questions in a new random order each time: compare as a set.
    std::sort(outcome.answers.begin(), outcome.answers.end());
    const auto exams = await(ExamDao::instance().getExams(classId, userId));
    ExamListCardWidget card(exams->at(0), std::make_shared<ExamBloc>(), userId);
    const auto *action = card.findChild<QPushButton *>("cardAction");
    outcome.card = action && !action->isHidden() ? action->text() : QString();
    return outcome;
}

Outcome interrupt(const Moment &moment, End end, test_support::SchoolServer &server) {
    test_support::TempWorkdir workdir;
    Settings settings = server.settings();
    settings.requestTimeoutMs = 60000;
    reliability::writeSettingsFile(workdir.path(), settings);
    prepareSchool(workdir.path(), moment);
    if (moment.serverHolds) {
        server->setFault(submissionPath, marevo::demo::EndpointFault::unanswered());
    } else {
        server->clearFaults();
    }
    const auto postsReceived = [&server] {
        int posts = 0;
        for (const auto &request : server->receivedRequests()) posts += request.method == "POST";
        return posts;
    };
    const int postsBefore = postsReceived();

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {childFlag, moment.name, QString::fromStdString(workdir.path())});
    EXPECT_TRUE(child.waitForStarted());
    QByteArray output;
    while (!output.contains("ready") && child.waitForReadyRead(60000)) output += child.readAllStandardOutput();
    EXPECT_TRUE(output.contains("ready")) << moment.name << ": " << output.toStdString();
    if (moment.serverHolds) {
        EXPECT_TRUE(waitUntil([&] { return postsReceived() > postsBefore; }, 30000)) << moment.name << ": nothing sent";
    }
    if (end == End::kill) {
        // A child that already ended has no id: never signal 0, our own process group.
        const qint64 pid = child.processId();
        EXPECT_GT(pid, 0) << moment.name << ": the exam ended before its kill: " << output.toStdString();
        if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
        child.waitForFinished();
    } else {
        child.write("close\n");
        EXPECT_TRUE(child.waitForFinished(60000)) << moment.name << ": the window did not close";
        output += child.readAllStandardOutput();
        EXPECT_TRUE(output.contains("closed")) << moment.name << ": " << output.toStdString();
    }

    Outcome outcome = nextStart(workdir.path());
    // Whatever the card offers as pending really is sent when the server answers.
    if (outcome.card == "Resubmit") {
        server->clearFaults();
        auto resubmit = std::make_shared<ExamResubmitBloc>();
        resubmit->add(ExamResubmit{examId, userId});
        outcome.resent = waitUntil(
            [&] { return std::holds_alternative<ExamResubmittingSuccessState>(resubmit->state()); }, 30000);
    }
    DatabaseHelper::instance().waitForPendingWrites(5000);
    DatabaseHelper::setDirectory(std::string());
    return outcome;
}

class Interruption : public ::testing::TestWithParam<Moment> {
protected:
    static void SetUpTestSuite() { server = new test_support::SchoolServer; }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static inline test_support::SchoolServer *server = nullptr;
};

TEST_P(Interruption, LosesNoAnswerAndClaimsNoMoreThanTheServerConfirmed) {
    const Moment &moment = GetParam();
    for (const End end : {End::desktopClose, End::kill}) {
        const char *how = end == End::kill ? "killed" : "closed by the desktop";
        const Outcome outcome = interrupt(moment, end, *server);
        if (end == End::kill) {
            EXPECT_THAT(moment.afterKill, ::testing::Contains(outcome.answers)) << how;
        } else {
            EXPECT_EQ(outcome.answers, moment.afterClose) << how;
        }
        EXPECT_EQ(outcome.card, end == End::kill ? moment.cardAfterKill : moment.cardAfterClose) << how;
        if (outcome.card == "Resubmit") EXPECT_TRUE(outcome.resent) << how << ": the pending answers were not resent";
        std::printf("| %s | %s | %s | %s |\n", moment.name, how,
                    (outcome.answers[0] + " / " + outcome.answers[1]).c_str(),
                    outcome.card.isEmpty() ? "no button" : qPrintable(outcome.card));
    }
}

const std::vector<std::string> none{"", ""};

INSTANTIATE_TEST_SUITE_P(
    Moments, Interruption,
    ::testing::Values(
        // Text typed after the last save is stored by a close; a kill leaves the last save.
        Moment{"typing", false, false, false, {"saved at Next", "typed after"}, {{"", "saved at Next"}}, "Resubmit",
               "Resubmit"},
        // One save is one transaction: a kill leaves the save before it or the whole new one.
        Moment{"saving", false, false, false, {"", "first save, then more"},
               {{"", "first save"}, {"", "first save, then more"}}, "Resubmit", "Resubmit"},
        Moment{"submitting", false, false, true, {"", "submitted"}, {{"", "submitted"}}, "Resubmit", "Resubmit"},
        Moment{"resubmitting", false, true, true, {"", "waiting to be resent"}, {{"", "waiting to be resent"}},
               "Resubmit", "Resubmit"},
        // Past its end the card has no button: only "Reopen Exam" in its menu.
        Moment{"extension dialog", true, false, false, {"", "typed before extending"}, {none}, "", ""},
        Moment{"blur countdown", false, false, false, {"", "typed before the switch"},
               {{"", "typed before the switch"}}, "Resubmit", "Resubmit"}),
    [](const auto &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace

// The test binary doubles as the exam it interrupts.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 4 && std::string(argv[1]) == childFlag) return runExam(argv[2], argv[3]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

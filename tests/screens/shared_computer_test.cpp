#include "exam_form_fixture.h"

#include "data/database/class_list_dao.h"
#include "data/database/exam_dao.h"
#include "data/database/exam_item_dao.h"
#include "data/database/responses_log_dao.h"
#include "data/local/pending_submissions.h"
#include "platform/bcrypt.h"
#include "platform/sqlite_connection.h"
#include "screens/exam_form/components/time_extension_dialog.h"
#include "screens/exam_list/components/exam_list_card_widget.h"
#include "support/school_server.h"

#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>

using namespace exam_form_test;
using namespace widget_finders;
using marevo::demo::EndpointFault;

namespace {

// Two students of one class on one computer: the first, `userId`, does something
// with the exam; then the second signs in at the same computer.
constexpr std::int64_t classmateId = 202;
const std::string submissionPath = "//apis/api_exam_responses/add";

enum class FirstStudent { opensAndCloses, saves, submitsAccepted, submitsRefused, extendsAfterATimeOut, spendsTwoMinutes };

struct Case {
    const char *name;
    FirstStudent action;
    const char *firstStudentsCard;
};

const Case cases[] = {
    {"OpensAndCloses", FirstStudent::opensAndCloses, "Resubmit"},
    {"Saves", FirstStudent::saves, "Resubmit"},
    {"SubmitsAccepted", FirstStudent::submitsAccepted, "Submitted"},
    {"SubmitsRefused", FirstStudent::submitsRefused, "Resubmit"},
    {"ExtendsAfterATimeOut", FirstStudent::extendsAfterATimeOut, "Resubmit"},
    {"SpendsTwoMinutes", FirstStudent::spendsTwoMinutes, "Resubmit"},
};

// The button the student's card shows for the class's one exam, as the exam list reads
// it for them; empty when it shows none.
QString cardFor(std::int64_t student) {
    const auto exams = await(ExamDao::instance().getExams(classId, student));
    EXPECT_TRUE(exams && exams->size() == 1);
    if (!exams || exams->empty()) return {};
    ExamListCardWidget card(exams->front(), std::make_shared<ExamBloc>(), student);
    const auto *action = card.findChild<QPushButton *>("cardAction");
    return action && !action->isHidden() ? action->text() : QString();
}

class SharedComputer : public ExamFormTest, public ::testing::WithParamInterface<Case> {
protected:
    SharedComputer() {
        Settings quiet = server.settings();
        quiet.autosaveIdleSeconds = 0;
        quiet.autosaveMaxSeconds = 0;
        server.useSettings(quiet);
    }

    // The exam as the school's server describes it, ending `secondsToEnd` from now.
    void storeExam(int secondsToEnd) {
        serverEnd = now.addSecs(secondsToEnd);
        await(db->execute("UPDATE exams SET start_date_time = ?, end_date_time = ?, time_limit = 60, "
                          "time_limit_extension = 10, extension_password = ? WHERE id = ?",
                          {formatLocalDateTime(now.addSecs(-30 * 60)), formatLocalDateTime(serverEnd),
                           bcrypt::hash("more time", 4), examId}));
        await(db->execute("INSERT INTO exam_items (id, exam_id, points) VALUES (11, ?, 5), (12, ?, 5), (13, ?, 5)",
                          {examId, examId, examId}));
    }

    // The exam as the exam list reads it for `student`.
    ExamModel examFor(std::int64_t student) {
        const auto exams = await(ExamDao::instance().getExams(classId, student));
        EXPECT_TRUE(exams && exams->size() == 1);
        return exams && !exams->empty() ? exams->front() : ExamModel{};
    }

    void act(FirstStudent action) {
        open(examFor(userId));
        switch (action) {
        case FirstStudent::opensAndCloses:
            break;
        case FirstStudent::saves:
            QTest::keyClicks(answer(), "mine");
            screen->saveResponse();
            break;
        case FirstStudent::submitsAccepted:
        case FirstStudent::submitsRefused:
            if (action == FirstStudent::submitsRefused) {
                server->setFault(submissionPath, EndpointFault::answering({500, "", "text/plain"}));
            }
            QTest::keyClicks(answer(), "mine");
            screen->submit();
            ASSERT_TRUE(waitUntil([this] { return formBloc->submits == 1 && formBloc->running == 0; }, 20000));
            return;  // a submission ends the visit
        case FirstStudent::extendsAfterATimeOut:
            ASSERT_TRUE(waitUntil([this] { return button(top(), "Extend") != nullptr; }));
            click(top(), "Extend");
            ASSERT_NE(topAs<TimeExtensionDialog>(), nullptr);
            QTest::keyClicks(byName<QLineEdit>(top(), "Exam Extension password"), "more time");
            click(top(), "Extend");
            ASSERT_TRUE(waitUntil([this] { return examFor(userId).studentEnd() == serverEnd.addSecs(10 * 60); }));
            break;
        case FirstStudent::spendsTwoMinutes:
            for (int i = 0; i < 120; ++i) timerBloc->add(ExamTimerTick{screen->exam()});
            ASSERT_TRUE(waitUntil([this] { return examFor(userId).progress.minutes_used == 2; }));
            break;
        }
        const int savesBefore = formBloc->saves;
        screen->onWindowClose();  // the window closes: what was typed is stored
        ASSERT_TRUE(waitUntil([&] { return formBloc->saves > savesBefore && formBloc->running == 0; }));
    }

    test_support::SchoolServer server;
    QDateTime serverEnd;
};

// Whatever the first student did, the second finds the exam as the server describes
// it, and nothing goes out under the second student's name; the first student's card
// still tells what they did.
TEST_P(SharedComputer, TheNextStudentFindsTheExamAsTheServerDescribesIt) {
    const Case &c = GetParam();
    storeExam(c.action == FirstStudent::extendsAfterATimeOut ? 30 : 60 * 60);
    act(c.action);
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(cardFor(classmateId), "Start Exam");
    const ExamModel theirs = examFor(classmateId);
    EXPECT_EQ(theirs.studentEnd(), serverEnd) << "the countdown runs to the server's end";
    EXPECT_EQ(theirs.progress.minutes_used.value_or(0), 0);
    EXPECT_FALSE(theirs.progress.taken());

    EXPECT_EQ(cardFor(userId), c.firstStudentsCard);
    for (const Json &submission : server->submissions()) {
        for (const Json &answer : submission["responses"]) EXPECT_EQ(answer["user_id"], userId);
    }
    for (const auto &entry : await(PendingSubmissions::instance().entries())) EXPECT_EQ(entry.userId, userId);
}

INSTANTIATE_TEST_SUITE_P(WhatTheFirstStudentDid, SharedComputer, ::testing::ValuesIn(cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A computer updated from the version that kept one state per exam: the student whose
// answers were logged and whose submission was pending is offered "Resubmit"; the
// classmate, whose receipt is for another exam, may start the exam.
TEST(SharedComputerAfterAnUpdate, EachStudentFindsTheirOwnStateOfAnExamTheOldFileMarkedTaken) {
    test_support::TempWorkdir workdir;
    std::filesystem::create_directories(workdir.databasesDir());
    const QDateTime start = QDateTime::currentDateTime().addSecs(-600);
    {
        auto connection = SqliteConnection::open(workdir.databaseFile());
        for (const TableSchema *schema :
             {&ClassListDao::schema, &ExamDao::schema, &ExamItemDao::schema, &ResponsesLogDao::schema}) {
            schema->create(*connection);
        }
        connection->execute("PRAGMA user_version = 10");
        connection->execute("INSERT INTO exams (id, classlist_id, start_date_time, end_date_time, exam_status_id, "
                            "transmission_status_id) VALUES (1, 10, ?, ?, 1, 0)",
                            {formatLocalDateTime(start), formatLocalDateTime(start.addSecs(3600))});
        connection->execute("INSERT INTO exam_items (id, exam_id, points) VALUES (11, 1, 5)");
        connection->execute("INSERT INTO responses_log (user_id, classlist_id, exam_id, exam_item_id, responses) "
                            "VALUES (?, 10, 1, 11, 'mine')",
                            {userId});
    }
    std::ofstream(workdir.path() + "/pending_submissions.json") << R"([{"exam_id":1,"user_id":101}])";
    std::ofstream(workdir.path() + "/receipts.jsonl")
        << R"({"exam_id":7,"user_id":202,"time":"2026-12-01T09:00:00","answers":1,"sha256":"ab"})" << "\n";

    EXPECT_EQ(cardFor(userId), "Resubmit");
    EXPECT_EQ(cardFor(classmateId), "Start Exam");
}

}  // namespace

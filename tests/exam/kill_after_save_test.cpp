// A save reported stored survives the process being killed at once: the child process
// saves answers, says so, and is killed with SIGKILL; the parent then reads them back.
#include "blocs/exam_form/exam_form_bloc.h"
#include "data/database/database_helper.h"
#include "support/coroutine_runner.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <thread>

using test_support::await;

namespace {

constexpr const char *childFlag = "--save-and-wait";

// The child: save three answers, print "stored" once the save succeeded, then wait to be killed.
int saveAndWait(const std::string &directory) {
    DatabaseHelper::setDirectory(directory);
    auto db = await(DatabaseHelper::instance().database());
    await(db->execute("INSERT OR IGNORE INTO exams (id, classlist_id) VALUES (1, 10)"));
    ResponseRecords records;
    for (int item = 1; item <= 3; ++item) {
        auto record = std::make_shared<ResponsesLogModel>();
        record->user_id = 101;
        record->classlist_id = 10;
        record->exam_id = 1;
        record->exam_item_id = item;
        record->responses = "answer " + std::to_string(item) + " — ü";
        records.push_back(record);
    }
    auto bloc = std::make_shared<ExamFormBloc>();
    bloc->add(SaveResponseEvent{records, 101});
    if (!test_support::waitUntil([&] { return std::holds_alternative<ExamSavingResponsesSuccessState>(bloc->state()); })) {
        return 2;
    }
    std::printf("stored\n");
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST(KillAfterSave, AnswersReportedStoredAreThereAfterSigkill) {
    QTemporaryDir dir;
    const QString databases = dir.filePath("databases");
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {childFlag, databases});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray output;
    while (!output.contains("stored") && child.waitForReadyRead(30000)) output += child.readAllStandardOutput();
    ASSERT_TRUE(output.contains("stored")) << output.toStdString();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished();

    DatabaseHelper::setDirectory(databases.toStdString());
    auto db = await(DatabaseHelper::instance().database());
    const auto rows = await(db->query("SELECT exam_item_id, responses FROM responses_log ORDER BY exam_item_id"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2]["responses"], "answer 3 — ü");
    EXPECT_EQ(await(db->query("SELECT exam_status_id FROM exam_progress"))[0]["exam_status_id"], 1);
    DatabaseHelper::setDirectory(std::string());
}

}  // namespace

// The test binary doubles as the child process.
int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::string(argv[1]) == childFlag) return saveAndWait(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Kills the process with SIGKILL at random moments of a synchronisation and of a
// stream of answer saves, many times over. After every kill each table must be as
// before or fully updated, every answer reported stored must be there, and the
// database must open normally again. The seed is printed; MAREVO_KILL_SEED replays it.
#include "blocs/api/api_bloc.h"
#include "blocs/exam_form/exam_form_bloc.h"
#include "data/database/database_helper.h"
#include "platform/http_overrides.h"
#include "reliability/settings_file.h"
#include "support/coroutine_runner.h"
#include "support/school_server.h"
#include "support/temp_workdir.h"

#include "api_endpoints.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>

using test_support::await;

namespace {

constexpr const char *syncFlag = "--sync";  // then the working directory
constexpr const char *saveFlag = "--save";  // then the databases directory and the first save's number
constexpr int syncKills = 20;
constexpr int saveKills = 25;
constexpr std::int64_t userId = 101;
constexpr std::int64_t examId = 1;
constexpr int itemsPerSave = 3;

// ---- the child processes ----

// Tells the parent that the process is up and the work begins now, so that the kill
// delays fall on the work rather than on the start of the process.
void announceStart() {
    std::printf("started\n");
    std::fflush(stdout);
}

// One synchronisation of the working directory's installation, as a start of the app runs it.
int synchroniseOnce(const QString &workdir) {
    QDir::setCurrent(workdir);
    Settings::setCurrent(Settings::load(QDir(workdir).absoluteFilePath(Settings::fileName).toStdString()));
    MyHttpOverrides::install(std::get<Settings>(Settings::current()).caFile);
    DatabaseHelper::setDirectory(QDir(workdir).absoluteFilePath("databases").toStdString());
    auto bloc = std::make_shared<ApiBloc>();
    announceStart();
    bloc->add(SyncApiToLocalEvent{});
    test_support::waitUntil([&] { return std::holds_alternative<SyncedApiToLocalState>(bloc->state()) ||
                                         std::holds_alternative<SyncApiToLocalFailedState>(bloc->state()); },
                            60000);
    if (const auto *failed = std::get_if<SyncApiToLocalFailedState>(&bloc->state())) {
        std::printf("failed: %s\n", failed->message.c_str());
        return 3;
    }
    std::printf("synced\n");
    return 0;
}

std::string answerText(long long save, int item) { return "save " + std::to_string(save) + " item " + std::to_string(item) + " — ü"; }

ResponseRecords answersOfSave(long long save) {
    ResponseRecords records;
    for (int item = 1; item <= itemsPerSave; ++item) {
        auto record = std::make_shared<ResponsesLogModel>();
        record->user_id = userId;
        record->classlist_id = 10;
        record->exam_id = examId;
        record->exam_item_id = item;
        record->responses = answerText(save, item);
        records.push_back(record);
    }
    return records;
}

// Saves the answers again and again, as the exam form does at every "Next", and
// prints "stored N" once save N has succeeded. Runs until killed.
int saveUntilKilled(const QString &databases, long long first) {
    DatabaseHelper::setDirectory(databases.toStdString());
    auto db = await(DatabaseHelper::instance().database());
    await(db->execute("INSERT OR IGNORE INTO exams (id, classlist_id) VALUES (?, 10)", {examId}));
    auto bloc = std::make_shared<ExamFormBloc>();
    long long save = first;
    QObject receiver;
    bloc->listen(&receiver, [&](const ExamFormState &state) {
        if (std::holds_alternative<ExamSavingResponsesFailedState>(state)) {
            std::printf("failed %lld\n", save);
            std::fflush(stdout);
            QCoreApplication::exit(3);
        } else if (std::holds_alternative<ExamSavingResponsesSuccessState>(state)) {
            std::printf("stored %lld\n", save);
            std::fflush(stdout);
            bloc->add(SaveResponseEvent{answersOfSave(++save), userId});
        }
    });
    announceStart();
    bloc->add(SaveResponseEvent{answersOfSave(save), userId});
    return QCoreApplication::exec();
}

// ---- the parent ----

unsigned seedOfRun() {
    const QByteArray fixed = qgetenv("MAREVO_KILL_SEED");
    const unsigned seed = fixed.isEmpty() ? std::random_device{}() : fixed.toUInt();
    std::printf("kill seed %u (MAREVO_KILL_SEED=%u replays it)\n", seed, seed);
    return seed;
}

struct KilledRun {
    QByteArray output;
    bool killed = false;  // false when the child had already ended on its own
    int workMs = 0;       // from the announced start of the work to its end or the kill
};

// Starts this binary as a child and kills it `delayMs` after it announced the start of its work.
KilledRun runAndKill(const QStringList &arguments, int delayMs) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    EXPECT_TRUE(child.waitForStarted());
    KilledRun run;
    while (!run.output.contains("started") && child.waitForReadyRead(30000)) run.output += child.readAllStandardOutput();
    EXPECT_TRUE(run.output.contains("started")) << run.output.toStdString();
    QElapsedTimer work;
    work.start();
    run.killed = !child.waitForFinished(delayMs);
    run.workMs = static_cast<int>(work.elapsed());
    if (run.killed) {
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished();
    }
    run.output += child.readAllStandardOutput();
    return run;
}

// Every table's rows, ordered, as text: read after a fresh open of the file, so the
// normal open runs first (and rolls back what a kill left half written).
std::map<std::string, std::string> snapshot(const std::string &databases) {
    DatabaseHelper::setDirectory(databases);
    auto db = await(DatabaseHelper::instance().database());
    std::map<std::string, std::string> tables;
    for (const auto &endpoint : marevo::demo::kTableEndpoints) {
        const std::string table(endpoint.table);
        std::string text;
        for (const Json &row : await(db->query("SELECT * FROM " + table + " ORDER BY id"))) text += row.dump() + "\n";
        tables[table] = text;
    }
    return tables;
}

// Changes every table the server publishes, so that a finished synchronisation
// differs from the one before in every table: new audit stamps everywhere and, since
// known exams are kept as stored, one exam more.
void changeEveryTable(marevo::demo::DemoServer &server, int round) {
    const std::string stamp = "2026-12-" + std::to_string(10 + round / 24) + " " + std::to_string(round % 24) + ":00:00";
    for (const auto &endpoint : marevo::demo::kTableEndpoints) {
        auto rows = server.table(endpoint.table);
        for (auto &row : rows) row["updated_at"] = stamp;
        if (endpoint.table == "exams") {
            auto extra = rows.front();
            extra["id"] = 1000 + round;
            rows.push_back(extra);
        }
        server.setTable(endpoint.table, rows);
    }
}

void synchroniseHere() {
    auto bloc = std::make_shared<ApiBloc>();
    bloc->add(SyncApiToLocalEvent{});
    ASSERT_TRUE(test_support::waitUntil([&] { return !std::holds_alternative<SyncingApiToLocalState>(bloc->state()) &&
                                                     !std::holds_alternative<ApiInitialState>(bloc->state()); },
                                        60000));
    const auto *failed = std::get_if<SyncApiToLocalFailedState>(&bloc->state());
    ASSERT_EQ(failed, nullptr) << failed->message;
}

TEST(KillDuringSync, EveryTableIsAsBeforeOrFullyUpdatedAfterEachKill) {
    test_support::SchoolServer server;
    test_support::TempWorkdir workdir;
    reliability::writeSettingsFile(workdir.path(), server.settings());
    std::mt19937 random(seedOfRun());

    // Whole synchronisations, the first one creating the file, give the length of one run.
    ASSERT_TRUE(runAndKill({syncFlag, QString::fromStdString(workdir.path())}, 60000).output.contains("synced"));
    changeEveryTable(*server, 0);
    const KilledRun whole = runAndKill({syncFlag, QString::fromStdString(workdir.path())}, 60000);
    ASSERT_TRUE(whole.output.contains("synced")) << whole.output.toStdString();
    const int syncMs = whole.workMs;

    int partial = 0;
    for (int round = 1; round <= syncKills; ++round) {
        changeEveryTable(*server, round);
        const auto before = snapshot(workdir.databasesDir());
        DatabaseHelper::setDirectory(workdir.databasesDir());  // the child alone has the file open
        const int delayMs = std::uniform_int_distribution<int>(0, syncMs)(random);
        const KilledRun run = runAndKill({syncFlag, QString::fromStdString(workdir.path())}, delayMs);
        ASSERT_FALSE(run.output.contains("failed")) << run.output.toStdString();

        const auto killed = snapshot(workdir.databasesDir());
        synchroniseHere();  // the next start synchronises normally
        const auto after = snapshot(workdir.databasesDir());
        int updated = 0;
        for (const auto &[table, rows] : killed) {
            ASSERT_NE(before.at(table), after.at(table)) << table << ": the server's change did not reach it";
            EXPECT_TRUE(rows == before.at(table) || rows == after.at(table))
                << table << " is half updated after a kill " << delayMs << " ms into round " << round;
            updated += rows == after.at(table);
        }
        partial += updated > 0 && updated < static_cast<int>(killed.size());
    }
    std::printf("%d kills during synchronisations of about %d ms (%d left some tables updated and others not)\n",
                syncKills, syncMs, partial);
}

TEST(KillDuringSave, EveryAnswerReportedStoredSurvivesEachKill) {
    test_support::TempWorkdir workdir;
    std::mt19937 random(seedOfRun());
    long long lastStored = 0;  // the newest save a child reported stored
    int reported = 0;
    for (int round = 1; round <= saveKills; ++round) {
        const int delayMs = std::uniform_int_distribution<int>(0, 400)(random);
        const KilledRun run = runAndKill(
            {saveFlag, QString::fromStdString(workdir.databasesDir()), QString::number(lastStored + 1)}, delayMs);
        ASSERT_TRUE(run.killed) << run.output.toStdString();
        ASSERT_FALSE(run.output.contains("failed")) << run.output.toStdString();
        for (const QByteArray &line : run.output.split('\n')) {
            if (line.startsWith("stored ")) {
                lastStored = line.mid(7).toLongLong();
                ++reported;
            }
        }

        DatabaseHelper::setDirectory(workdir.databasesDir());
        auto db = await(DatabaseHelper::instance().database());
        const auto rows = await(db->query("SELECT exam_item_id, responses FROM responses_log ORDER BY exam_item_id"));
        if (lastStored == 0) continue;  // nothing reported yet, nothing to find
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(itemsPerSave)) << "round " << round;
        // One save is one transaction: every item holds the same save, the last one
        // reported or the one whose report the kill cut off.
        const std::string text = rows[0]["responses"].get<std::string>();
        const long long found = std::stoll(text.substr(5));
        EXPECT_TRUE(found == lastStored || found == lastStored + 1)
            << "round " << round << ": holds save " << found << ", the last reported stored is " << lastStored;
        for (int item = 1; item <= itemsPerSave; ++item) {
            EXPECT_EQ(rows[item - 1]["responses"], answerText(found, item)) << "round " << round;
        }
        lastStored = found;
        EXPECT_EQ(await(db->query("SELECT exam_status_id FROM exam_progress"))[0]["exam_status_id"], 1);
    }
    EXPECT_GT(reported, 0) << "no child lived long enough to store anything";
    std::printf("%d kills during saves, %d saves reported stored, 0 lost\n", saveKills, reported);
}

}  // namespace

// The test binary doubles as the child process it kills.
int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::string(argv[1]) == syncFlag) return synchroniseOnce(argv[2]);
    if (argc == 4 && std::string(argv[1]) == saveFlag) return saveUntilKilled(argv[2], std::atoll(argv[3]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

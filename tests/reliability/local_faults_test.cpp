// Faults of the computer itself: the database's folder read-only, the disk full, the
// database locked by another process, the database replaced by garbage, a second
// Marevo in the same folder. Each ends in a message, never in a crash, and leaves
// every file that was there as it was.
#include "blocs/exam_form/exam_form_bloc.h"
#include "reliability/in_process_app.h"
#include "reliability/local_fault_fixture.h"
#include "reliability/settings_file.h"
#include "support/school_server.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

using reliability::filesUnder;
using reliability::nothingLost;
using reliability::TmpfsMount;
using test_support::await;
namespace fs = std::filesystem;

namespace {

// The real `marevo` binary started in `workdir` on the offscreen platform.
class RealBinary {
public:
    // Starts the binary with no arguments in `workdir`, with the rest of the environment
    // inherited, and waits only for the start; whether it started is not checked here, and a
    // failed start shows up later as `running()` being false.
    explicit RealBinary(const QString &workdir) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the binary create its window without a display, so it runs
        // in CI.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(workdir);
        process_.start(MAREVO_BINARY, {});
        process_.waitForStarted();
    }
    // Kills and reaps a binary that is still running, so no child outlives the test even when an
    // expectation failed first.
    ~RealBinary() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    // Reads its output until a line contains `text` or `timeoutMs` passes.
    bool awaitOutput(const QByteArray &text, int timeoutMs = 30000) {
        QElapsedTimer clock;
        clock.start();
        // Polls in 200 ms steps so that the timeout and the end of the process are checked between
        // reads. Standard output and standard error go into one buffer, so `text` may appear on
        // either.
        while (!output_.contains(text) && clock.elapsed() < timeoutMs && process_.state() == QProcess::Running) {
            process_.waitForReadyRead(200);
            output_ += process_.readAllStandardOutput() + process_.readAllStandardError();
        }
        // One more read after the loop picks up what was written just before the process ended or
        // the time ran out.
        output_ += process_.readAllStandardOutput() + process_.readAllStandardError();
        return output_.contains(text);
    }
    bool running() const { return process_.state() == QProcess::Running; }
    const QByteArray &output() const { return output_; }
    QProcess &process() { return process_; }

private:
    QProcess process_;
    QByteArray output_;
};

// What must stay alive while the fault lasts (a mount, a process holding a lock).
using Hold = std::shared_ptr<void>;

// One case of the parameterised suite: `name` becomes the test's name, and `reason` must appear in
// both the in-process message and the real binary's output.
struct LocalFault {
    const char *name;
    // Builds the installation in `workdir` with the fault in place; null when the
    // fault cannot be made here (mounting is not permitted).
    std::function<Hold(const fs::path &workdir, const fs::path &syncedDatabase)> arrange;
    const char *reason;  // what the message names
};

// Turns the mount into a type-erased shared pointer that still runs `~TmpfsMount`, so releasing
// the Hold unmounts.
Hold keep(std::unique_ptr<TmpfsMount> mount) { return Hold(std::move(mount)); }

// `Settings::current()` must hold a `Settings`, or `std::get` throws. An empty `syncedDatabase`
// stands for a first start: settings only, no databases folder.
void install(const fs::path &workdir, const fs::path &syncedDatabase) {
    reliability::writeSettingsFile(workdir, std::get<Settings>(Settings::current()));
    if (syncedDatabase.empty()) return;
    fs::create_directories(workdir / "databases");
    fs::copy_file(syncedDatabase, workdir / "databases" / "marevo.db", fs::copy_options::overwrite_existing);
}

// Only the databases folder is read-only, so the settings stay readable. A null `mount` from a
// failed remount is still destroyed here, which unmounts it.
Hold databasesFolderReadOnly(const fs::path &workdir, const fs::path &synced) {
    auto mount = TmpfsMount::over(workdir / "databases", 4096);
    if (!mount) return nullptr;
    install(workdir, synced);
    if (!mount->makeReadOnly()) return nullptr;
    return keep(std::move(mount));
}

// The whole working folder is read-only, so the first start cannot even create its databases
// folder.
Hold workingFolderReadOnlyAtFirstStart(const fs::path &workdir, const fs::path &) {
    auto mount = TmpfsMount::over(workdir, 256);
    if (!mount) return nullptr;
    install(workdir, {});
    if (!mount->makeReadOnly()) return nullptr;
    return keep(std::move(mount));
}

// A 128 KB tmpfs with no database, filled to the last byte, so creating the database finds no
// room.
Hold diskFullAtFirstStart(const fs::path &workdir, const fs::path &) {
    auto mount = TmpfsMount::over(workdir, 128);
    if (!mount) return nullptr;
    install(workdir, {});
    mount->fill();
    return keep(std::move(mount));
}

// A tmpfs big enough for the copied database, then filled: the file can be read but nothing more
// can be written.
Hold diskFullWithADatabase(const fs::path &workdir, const fs::path &synced) {
    auto mount = TmpfsMount::over(workdir, 4096);
    if (!mount) return nullptr;
    install(workdir, synced);
    mount->fill();
    return keep(std::move(mount));
}

// Another process (the sqlite3 shell) holds an exclusive lock on the file.
Hold lockedByAnotherProcess(const fs::path &workdir, const fs::path &synced) {
    install(workdir, synced);
    const QString file = QString::fromStdString((workdir / "databases" / "marevo.db").string());
    // The shell is held by a shared pointer so that the Hold's deleter below can keep it alive for
    // as long as the fault lasts.
    auto shell = std::make_shared<QProcess>();
    shell->start("sqlite3", {file});
    shell->waitForStarted();
    // The transaction is never committed; it only takes the exclusive lock.
    shell->write("BEGIN EXCLUSIVE;\n");
    // Locked once another reader is refused.
    test_support::waitUntil([&] {
        QProcess reader;
        reader.start("sqlite3", {file, "PRAGMA user_version"});
        reader.waitForFinished();
        return reader.exitCode() != 0;
    });
    // Aliases the shell's raw pointer and captures the shared pointer in the deleter. Closing
    // standard input ends the shell, which releases the lock, and the wait lets it exit before the
    // test ends.
    return Hold(shell.get(), [shell](void *) {
        shell->closeWriteChannel();
        shell->waitForFinished();
    });
}

// Seed 7 makes the garbage the same bytes on every run. The truncating write replaces the copied
// database.
Hold replacedByGarbage(const fs::path &workdir, const fs::path &synced) {
    install(workdir, synced);
    std::mt19937 random(7);
    std::string garbage(16384, '\0');
    for (char &c : garbage) c = static_cast<char>(random());
    std::ofstream(workdir / "databases" / "marevo.db", std::ios::binary | std::ios::trunc) << garbage;
    // Nothing needs to be held here, but a null Hold would mean "skip", so a dummy object is
    // returned.
    return std::make_shared<bool>();
}

class LocalFaultTest : public ::testing::TestWithParam<LocalFault> {
protected:
    // One server for the suite, and one synchronised database that each case copies.
    static void SetUpTestSuite() {
        server = new test_support::SchoolServer;
        syncedFolder = new QTemporaryDir;
        // The suite's own synchronisation writes into the temporary folder, and each case copies
        // the result from there.
        DatabaseHelper::setDirectory(syncedFolder->filePath("databases").toStdString());
        {
            // The braces destroy the app before the directory is reset, so the database is no
            // longer in use when cases copy it.
            reliability::InProcessApp app;
            const QString result = app.awaitSyncResult();
            if (result != "Synced") ADD_FAILURE() << "the first synchronisation failed: " << result.toStdString();
        }
        // Cleared so that no case reaches the suite's folder without setting its own directory.
        DatabaseHelper::setDirectory(std::string());
    }
    static void TearDownTestSuite() {
        delete syncedFolder;
        delete server;
    }
    static fs::path syncedDatabase() { return syncedFolder->filePath("databases/marevo.db").toStdString(); }

    static inline test_support::SchoolServer *server = nullptr;
    static inline QTemporaryDir *syncedFolder = nullptr;
};

// Each fault is checked twice: once through the in-process app, then through the real binary in
// the same folder. Both must report the failure, and neither may lose or change a file.
TEST_P(LocalFaultTest, EndsInAMessageOnScreenAndLeavesEveryFileAsItWas) {
    QTemporaryDir dir;
    const fs::path workdir = dir.filePath("profile").toStdString();
    const QString profile = QString::fromStdString(workdir.string());
    Hold hold = GetParam().arrange(workdir, syncedDatabase());
    // Only the tmpfs faults can return null; the lock and garbage faults always return a Hold.
    if (!hold) GTEST_SKIP() << "mounting a small tmpfs is not permitted here (it needs root, as in CI)";
    // Taken after the fault is arranged, so files it wrote, such as `filler`, are part of what
    // must survive. `nothingLost` allows new files and compares bytes only.
    const auto before = filesUnder(profile);
    const QByteArray reason = GetParam().reason;

    DatabaseHelper::setDirectory((workdir / "databases").string());
    {
        reliability::InProcessApp app;
        const QString message = app.awaitSyncResult();
        EXPECT_TRUE(message.startsWith("Failed to sync from the api: ")) << message.toStdString();
        EXPECT_TRUE(message.toUtf8().contains(reason)) << message.toStdString();
    }
    DatabaseHelper::setDirectory(std::string());
    EXPECT_TRUE(nothingLost(before, filesUnder(profile)));

    RealBinary marevo(profile);
    EXPECT_TRUE(marevo.awaitOutput("Failed to sync from the api: ")) << marevo.output().toStdString();
    EXPECT_TRUE(marevo.output().contains(reason)) << marevo.output().toStdString();
    // A `false` result from the 500 ms wait means the binary is still running after it showed the
    // failure.
    EXPECT_FALSE(marevo.process().waitForFinished(500)) << "the app ended: " << marevo.output().toStdString();
    EXPECT_TRUE(nothingLost(before, filesUnder(profile)));
}

// The lambda names each case by `LocalFault::name`.
INSTANTIATE_TEST_SUITE_P(
    Faults, LocalFaultTest,
    ::testing::Values(LocalFault{"DatabasesFolderReadOnly", databasesFolderReadOnly,
                                 "the database file or its folder cannot be written"},
                      LocalFault{"WorkingFolderReadOnlyAtFirstStart", workingFolderReadOnlyAtFirstStart,
                                 "Read-only file system"},
                      LocalFault{"DiskFullAtFirstStart", diskFullAtFirstStart, "the disk holding the database is full"},
                      LocalFault{"DiskFullWithADatabase", diskFullWithADatabase, "the disk holding the database is full"},
                      LocalFault{"LockedByAnotherProcess", lockedByAnotherProcess,
                                 "another program is using the database file"},
                      LocalFault{"ReplacedByGarbage", replacedByGarbage,
                                 "the database file is damaged or is not a Marevo database"}),
    [](const auto &info) { return std::string(info.param.name); });

// A second Marevo started in the folder of a running one says so without opening the
// database: its files keep their bytes and their modification times.
TEST_F(LocalFaultTest, SecondInstanceSaysSoAndTouchesNoFile) {
    QTemporaryDir dir;
    // Settings only, so the first binary creates and synchronises its own database.
    install(dir.path().toStdString(), {});
    RealBinary first(dir.path());
    const QString database = dir.filePath("databases/marevo.db");
    // Waits for a synchronised database by asking `sqlite3` directly. Output it cannot read counts
    // as 0, so the polling goes on until the 60 s limit.
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            QProcess count;
            count.start("sqlite3", {database, "SELECT COUNT(*) FROM student_credentials"});
            count.waitForFinished();
            return count.readAllStandardOutput().trimmed().toInt() > 0;
        },
        60000))
        << "the first Marevo did not synchronise";
    const auto before = filesUnder(dir.path());

    // The second one's window (looked at in startup_test) stays until it is closed.
    RealBinary second(dir.path());
    EXPECT_TRUE(second.awaitOutput("already running")) << second.output().toStdString();
    EXPECT_TRUE(second.running());
    EXPECT_TRUE(first.running());
    // Compares whole maps, hashes and modification times included, so a new file also fails the
    // check; `marevo.lock` is left out by `contentsUnder`.
    EXPECT_TRUE(filesUnder(dir.path()) == before) << "a file changed while the second Marevo ran";
}

// Three records for items 1 to 3; `"later"` gives "later 1", "later 2" and "later 3". Their exam
// and classlist match the row inserted below.
ResponseRecords answers(const std::string &text) {
    ResponseRecords records;
    for (std::int64_t item = 1; item <= 3; ++item) {
        auto record = std::make_shared<ResponsesLogModel>();
        record->user_id = 101;
        record->classlist_id = 10;
        record->exam_id = 1;
        record->exam_item_id = item;
        record->responses = text + " " + std::to_string(item);
        records.push_back(record);
    }
    return records;
}

// The first state the component reaches for `event` that is not `Busy`.
template <class Busy, class Event>
ExamFormState outcomeOf(const std::shared_ptr<ExamFormBloc> &bloc, Event event) {
    // The listener is attached before the event is added, so no state is missed, and it keeps only
    // the first state that is not `Busy`. If the wait times out, `ExamFormInitialState` comes
    // back, which fails every check made on the result.
    QObject receiver;
    std::optional<ExamFormState> outcome;
    bloc->listen(&receiver, [&outcome](const ExamFormState &state) {
        if (!outcome && !std::holds_alternative<Busy>(state)) outcome = state;
    });
    bloc->add(std::move(event));
    test_support::waitUntil([&] { return outcome.has_value(); });
    bloc->unlisten(&receiver);
    return outcome.value_or(ExamFormInitialState{});
}

// The disk fills up during an exam: the answers stored before stay, the student is
// told when submitting, and the next save once there is room stores the newest answers.
TEST(DiskFullDuringAnExam, KeepsTheStoredAnswersAndTellsTheStudent) {
    QTemporaryDir dir;
    // 512 KB is enough for the database and one save before `fill()` takes the rest.
    auto mount = TmpfsMount::over(dir.filePath("databases").toStdString(), 512);
    if (!mount) GTEST_SKIP() << "mounting a small tmpfs is not permitted here (it needs root, as in CI)";
    DatabaseHelper::setDirectory(dir.filePath("databases").toStdString());
    auto db = await(DatabaseHelper::instance().database());
    await(db->execute("INSERT INTO exams (id, classlist_id) VALUES (1, 10)"));
    auto bloc = std::make_shared<ExamFormBloc>();
    const auto log = [&] {
        std::vector<std::string> texts;
        for (const Json &row : await(db->query("SELECT responses FROM responses_log ORDER BY exam_item_id"))) {
            texts.push_back(row["responses"].get<std::string>());
        }
        return texts;
    };
    const std::vector<std::string> stored{"stored 1", "stored 2", "stored 3"};

    ASSERT_TRUE(std::holds_alternative<ExamSavingResponsesSuccessState>(
        outcomeOf<ExamSavingResponsesState>(bloc, SaveResponseEvent{answers("stored"), 101})));
    // The disk fills only after a successful save, so the database file and its first answers
    // already exist.
    mount->fill();
    EXPECT_TRUE(std::holds_alternative<ExamSavingResponsesFailedState>(
        outcomeOf<ExamSavingResponsesState>(bloc, SaveResponseEvent{answers("later"), 101})));
    // The failed save of "later" left all three earlier answers, so no part of that save was
    // written.
    EXPECT_EQ(log(), stored);

    const auto submitted = outcomeOf<ExamSubmittingResponsesState>(bloc, SubmitResponseEvent{answers("later"), 101});
    const auto *failed = std::get_if<ExamSubmittingResponsesFailedState>(&submitted);
    ASSERT_NE(failed, nullptr) << "a submission on a full disk did not fail";
    EXPECT_EQ(failed->message, "Exception: Failed To Update Exam Status");
    EXPECT_EQ(log(), stored);

    // Frees the space `fill()` took, since `fill()` writes only this one file.
    fs::remove(dir.filePath("databases/filler").toStdString());
    EXPECT_TRUE(std::holds_alternative<ExamSavingResponsesSuccessState>(
        outcomeOf<ExamSavingResponsesState>(bloc, SaveResponseEvent{answers("later"), 101})));
    EXPECT_EQ(log(), (std::vector<std::string>{"later 1", "later 2", "later 3"}));
    // Releases the test's handle on the database before the directory is reset and the tmpfs is
    // unmounted at the end of the scope.
    db.reset();
    DatabaseHelper::setDirectory(std::string());
}

}  // namespace

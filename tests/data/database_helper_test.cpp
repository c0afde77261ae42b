/*
 * Tests how the database helper opens the local database file: a first start creates the directory
 * and twelve tables at version 11, older files are brought to 11, a version-10 file has its
 * per-exam state split into per-student rows of exam_progress, and the folder and file are kept
 * private to the account. StatementLog hooks the SQLite statement trace to show which statements
 * ran, and userVersion reads the schema version. Each test uses a TempWorkdir, so every open goes
 * to a fresh directory and file; old files are written directly with SqliteConnection, around the
 * helper.
 */
#include "data/database/database_helper.h"
#include "data/database/exam_dao.h"
#include "data/database/responses_log_dao.h"
#include "platform/exception.h"
#include "platform/sqlite_connection.h"
#include "support/coroutine_runner.h"
#include "support/temp_workdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <mutex>

using test_support::await;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// Records the statements every connection runs while it lives.
class StatementLog {
public:
    StatementLog() {
        // Each statement is appended under the lock, so statements() can copy the list while
        // tracing goes on.
        SqliteConnection::setStatementTrace([this](const std::string &sql) {
            std::lock_guard lock(mutex_);
            statements_.push_back(sql);
        });
    }
    // Removes the trace so later connections do not call into a destroyed log.
    ~StatementLog() { SqliteConnection::setStatementTrace(nullptr); }
    // Returns a copy taken under the lock.
    std::vector<std::string> statements() {
        std::lock_guard lock(mutex_);
        return statements_;
    }
    // True when any recorded statement contains the fragment as a substring.
    bool any(const std::string &fragment) {
        for (const auto &s : statements()) {
            if (s.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> statements_;
};

std::vector<std::pair<std::string, std::string>> columnsOf(Database &db, const std::string &table) {
    std::vector<std::pair<std::string, std::string>> columns;
    for (const Json &row : await(db.query("SELECT name, type FROM pragma_table_info(?)", {table}))) {
        columns.emplace_back(row["name"], row["type"]);
    }
    return columns;
}

// Writes a database file of `version` whose exams table has the given columns.
void writeOldFile(const std::string &path, int version, const std::string &examColumns) {
    // The file lives in a subfolder that may not exist yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto connection = SqliteConnection::open(path);
    // Only exams and users are made, with the given version, so the helper treats the file as old.
    connection->execute("CREATE TABLE exams (" + examColumns + ")");
    connection->execute("CREATE TABLE users (id INTEGER PRIMARY KEY)");
    connection->execute("PRAGMA user_version = " + std::to_string(version));
}

// The single row's value is the schema version the helper sets.
int userVersion(Database &db) { return await(db.query("PRAGMA user_version"))[0]["user_version"]; }

TEST(DatabaseHelper, AFirstStartCreatesTheDirectoryAndTwelveTablesWithTheirExactStatements) {
    test_support::TempWorkdir workdir;
    StatementLog log;
    // Opening in a fresh working directory is a first start.
    auto db = await(DatabaseHelper::instance().database());

    EXPECT_TRUE(std::filesystem::exists(workdir.databaseFile()));
    EXPECT_EQ(userVersion(*db), 11);

    // Only CREATE TABLE statements are kept, in the order they ran.
    std::vector<std::string> creates;
    for (const auto &s : log.statements()) {
        if (s.find("CREATE TABLE") != std::string::npos) creates.push_back(s);
    }
    // Every statement whole, in creation order, from the column lists as the school's
    // other clients create them: a changed type, order or blank would show here.
    const auto statement = [](const std::string &table, const std::string &columns) {
        // The leading spaces and newlines are part of the compared text, so the exact layout of
        // each statement is fixed.
        return "      CREATE TABLE " + table + " (\n        " + columns + "\n      )\n    ";
    };
    const std::string audit = "created_by INTEGER, created_at TEXT, updated_by INTEGER, updated_at TEXT, "
                              "deleted_by INTEGER, deleted_at TEXT";
    // school_periods and school_years share this column list.
    const std::string term = "id INTEGER PRIMARY KEY, code TEXT, name TEXT, is_active INTEGER, " + audit;
    EXPECT_THAT(
        creates,
        ElementsAre(
            statement("users", "id INTEGER PRIMARY KEY, user_code TEXT, username TEXT, password TEXT, "
                               "email_address TEXT, is_active INTEGER, " + audit),
            statement("students", "id INTEGER PRIMARY KEY, user_id INTEGER, prefix TEXT, suffix TEXT, first_name TEXT, "
                                  "middle_name TEXT, last_name TEXT, user_code TEXT, " + audit),
            statement("class_list", "id INTEGER PRIMARY KEY, name TEXT, code TEXT, school_year_id INTEGER, "
                                    "school_period_id INTEGER, teacher_employee_id INTEGER, " + audit),
            statement("class_list_students",
                      "id INTEGER PRIMARY KEY, class_list_id INTEGER, student_id INTEGER, " + audit),
            statement("exams", "id INTEGER PRIMARY KEY, classlist_id INTEGER, school_year_id INTEGER, term TEXT, "
                               "start_date_time TEXT, end_date_time TEXT, time_limit INTEGER, minutes_used INTEGER, "
                               "score INTEGER, time_limit_extension INTEGER, extension_password TEXT, "
                               "exam_password TEXT, reopen_password TEXT, exam_status_id INTEGER, "
                               "transmission_status_id INTEGER, " + audit),
            statement("exam_items", "id INTEGER PRIMARY KEY, exam_id INTEGER, description TEXT, points INTEGER, "
                                    "response TEXT, " + audit),
            statement("responses_log", "id INTEGER PRIMARY KEY, user_id INTEGER, classlist_id INTEGER, "
                                       "exam_id INTEGER, exam_item_id INTEGER, permit_number INTEGER, responses TEXT"),
            statement("school_periods", term), statement("school_years", term),
            statement("student_credentials",
                      "id INTEGER PRIMARY KEY, student_id INTEGER, school_year_id INTEGER, "
                      "educational_level_id INTEGER, department_id INTEGER, course_id INTEGER, year_level_id INTEGER, "
                      "student_section_id INTEGER, is_active INTEGER, " + audit),
            statement("remembered_credentials", "id INTEGER PRIMARY KEY, username TEXT, password TEXT"),
            statement("exam_progress", "exam_id INTEGER, user_id INTEGER, exam_status_id INTEGER, "
                                       "transmission_status_id INTEGER, minutes_used INTEGER, end_date_time TEXT")));

    // 15 own columns plus 6 audit ones make 21; minutes_used is the 8th (index 7) and
    // reopen_password the 13th (index 12).
    const auto exams = columnsOf(*db, "exams");
    ASSERT_EQ(exams.size(), 21u);
    EXPECT_THAT(exams[7], Pair("minutes_used", "INTEGER"));
    EXPECT_THAT(exams[12], Pair("reopen_password", "TEXT"));
    EXPECT_THAT(columnsOf(*db, "responses_log"),
                ElementsAre(Pair("id", "INTEGER"), Pair("user_id", "INTEGER"), Pair("classlist_id", "INTEGER"),
                            Pair("exam_id", "INTEGER"), Pair("exam_item_id", "INTEGER"),
                            Pair("permit_number", "INTEGER"), Pair("responses", "TEXT")));
    EXPECT_EQ(columnsOf(*db, "school_years"), columnsOf(*db, "school_periods"));
    // Nine own columns plus the six audit ones.
    EXPECT_EQ(columnsOf(*db, "student_credentials").size(), 15u);
}

TEST(DatabaseHelper, OldFilesGainTheMissingExamColumnsAndEndAtTheCurrentVersion) {
    // Each old version from 1 to 9 gets its own directory and file.
    for (int version = 1; version <= 9; ++version) {
        test_support::TempWorkdir workdir;
        writeOldFile(workdir.databaseFile(), version, "id INTEGER PRIMARY KEY, term TEXT");
        auto db = await(DatabaseHelper::instance().database());
        // The two missing columns are appended, with minutes_used typed INT, not the INTEGER a
        // fresh file uses.
        EXPECT_THAT(columnsOf(*db, "exams"), ElementsAre(Pair("id", "INTEGER"), Pair("term", "TEXT"),
                                                         Pair("minutes_used", "INT"), Pair("reopen_password", "TEXT")))
            << "version " << version;
        EXPECT_EQ(userVersion(*db), 11);
        EXPECT_TRUE(await(db->query("SELECT name FROM sqlite_master WHERE name = 'students'")).empty())
            << "an upgrade creates no table of the server's";
        EXPECT_TRUE(await(db->query("SELECT * FROM exam_progress")).empty()) << "nothing shows anyone's progress";
    }
}

// A migration that fails (here `exams` is a view, which takes no new column) is
// written down and passed over: the file still opens at the current version and works.
TEST(DatabaseHelper, AFailingMigrationLeavesAUsableFileAtTheCurrentVersion) {
    test_support::TempWorkdir workdir;
    std::filesystem::create_directories(std::filesystem::path(workdir.databaseFile()).parent_path());
    {
        auto connection = SqliteConnection::open(workdir.databaseFile());
        connection->execute("CREATE TABLE exam_rows (id INTEGER PRIMARY KEY)");
        // A view stands where a table is expected, so adding a column to it fails.
        connection->execute("CREATE VIEW exams AS SELECT id FROM exam_rows");
        connection->execute("CREATE TABLE users (id INTEGER PRIMARY KEY, username TEXT)");
        // Version 4 makes the helper run the exam column migration.
        connection->execute("PRAGMA user_version = 4");
    }
    StatementLog log;
    auto db = await(DatabaseHelper::instance().database());
    // The column check of that migration shows in the trace, so the step ran before failing.
    EXPECT_TRUE(log.any("PRAGMA table_info(exams)")) << "the migration was tried";
    EXPECT_EQ(userVersion(*db), 11);
    // The file still takes writes after the failed step.
    await(db->execute("INSERT INTO users (id, username) VALUES (1, 'still works')"));
    EXPECT_EQ(await(db->query("SELECT username FROM users"))[0]["username"], "still works");
}

std::filesystem::perms modeOf(const std::string &path) {
    // The mask keeps only the permission bits of the mode.
    return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
}

// The file holds every student's password hash and the exams' password hashes:
// no other account of the computer may read it, not even for a moment.
TEST(DatabaseHelper, TheDatabaseIsPrivateToTheAccountFromItsCreationOn) {
    using std::filesystem::perms;
    // With umask 0 nothing is taken from the mode the code asks for, so a loose mode would show;
    // the old umask is put back at the end.
    const mode_t previous = ::umask(0);  // a permissive umask must not matter
    {
        test_support::TempWorkdir fresh;
        // Writing a row makes the file exist with content before its mode is read.
        await(await(DatabaseHelper::instance().database())->execute("INSERT INTO users (id) VALUES (1)"));
        EXPECT_EQ(modeOf(fresh.databasesDir()), perms::owner_all);
        EXPECT_EQ(modeOf(fresh.databaseFile()), perms::owner_read | perms::owner_write);
    }
    {
        // A folder at 0755 and a file at 0644, readable by others, must be tightened to 0700 and
        // 0600 on open.
        test_support::TempWorkdir loose;
        std::filesystem::create_directories(loose.databasesDir());
        std::filesystem::permissions(loose.databasesDir(), perms(0755));
        std::ofstream(loose.databaseFile()).close();
        std::filesystem::permissions(loose.databaseFile(), perms(0644));
        await(DatabaseHelper::instance().database());
        EXPECT_EQ(modeOf(loose.databasesDir()), perms::owner_all);
        EXPECT_EQ(modeOf(loose.databaseFile()), perms::owner_read | perms::owner_write);
    }
    ::umask(previous);
}

TEST(DatabaseHelper, AnOldFileThatHasTheColumnsOnlyChangesItsVersion) {
    test_support::TempWorkdir workdir;
    // A version-5 file already holding both columns keeps its three columns, and no ALTER runs.
    writeOldFile(workdir.databaseFile(), 5, "id INTEGER PRIMARY KEY, minutes_used INT, reopen_password TEXT");
    StatementLog log;
    auto db = await(DatabaseHelper::instance().database());
    EXPECT_EQ(columnsOf(*db, "exams").size(), 3u);
    EXPECT_EQ(userVersion(*db), 11);
    EXPECT_FALSE(log.any("ALTER"));
}

TEST(DatabaseHelper, ACurrentFileOpensWithoutSchemaStatementsAndANewerOneOnlyGetsItsVersionSet) {
    // 11 is current and opens with no schema statements; 12 is newer and only has its version
    // written back to 11.
    for (const int version : {11, 12}) {
        test_support::TempWorkdir workdir;
        writeOldFile(workdir.databaseFile(), version, "id INTEGER PRIMARY KEY");
        StatementLog log;
        auto db = await(DatabaseHelper::instance().database());
        EXPECT_EQ(userVersion(*db), 11);
        EXPECT_FALSE(log.any("CREATE") || log.any("table_info") || log.any("ALTER")) << "version " << version;
        // A version write appears exactly when the file was not already at 11.
        EXPECT_EQ(log.any("PRAGMA user_version = 11"), version != 11);
    }
}

// A version-10 file kept one state per exam for every student. Each student now gets
// only what the evidence shows: logged answers (taken), a receipt (submitted), a
// pending submission (pending, also over an older receipt). The end and minutes of a
// row only one student worked on are theirs; a row several worked on hands on neither.
TEST(DatabaseHelper, AVersionTenFileHandsEachStudentOnlyWhatTheEvidenceShows) {
    test_support::TempWorkdir workdir;
    std::filesystem::create_directories(workdir.databasesDir());
    {
        auto connection = SqliteConnection::open(workdir.databaseFile());
        ExamDao::schema.create(*connection);
        ResponsesLogDao::schema.create(*connection);
        connection->execute("PRAGMA user_version = 10");
        connection->execute("INSERT INTO exams (id, classlist_id, end_date_time, minutes_used, exam_status_id, "
                            "transmission_status_id) VALUES "
                            "(1, 10, '2026-12-16 12:10:00', 25, 1, 0), "  // A's alone, extended
                            "(2, 10, '2026-12-16 13:00:00', 40, 1, 1), "  // A's and B's
                            "(3, 10, '2026-12-16 14:00:00', 5, 1, 1), "   // opened by someone who saved nothing
                            "(4, 10, '2026-12-16 15:00:00', NULL, 1, 1)");
        // Student 101 logged answers on exams 1 and 2, student 202 on exam 2; exam 3 has none.
        connection->execute("INSERT INTO responses_log (user_id, classlist_id, exam_id, exam_item_id, responses) VALUES "
                            "(101, 10, 1, 11, 'A on 1'), (101, 10, 1, 12, NULL), "
                            "(101, 10, 2, 21, 'A on 2'), (202, 10, 2, 21, 'B on 2')");
    }
    // Pending submissions and receipts sit in the working directory, beside the databases folder.
    std::ofstream(workdir.path() + "/pending_submissions.json")
        << R"([{"exam_id":1,"user_id":101},{"exam_id":4,"user_id":303}])";
    // One JSON object per line; the last line is cut short and must not stop the upgrade.
    std::ofstream(workdir.path() + "/receipts.jsonl")
        << R"({"exam_id":2,"user_id":202,"time":"2026-12-15T09:00:00","answers":1,"sha256":"ab"})" << "\n"
        << R"({"exam_id":4,"user_id":303,"time":"2026-12-15T09:00:00","answers":1,"sha256":"cd"})" << "\n"
        << R"({"exam_id":9,"user_)";  // cut short by a crash

    auto db = await(DatabaseHelper::instance().database());
    EXPECT_EQ(userVersion(*db), 11);
    const auto progress = await(db->query("SELECT exam_id, user_id, exam_status_id, transmission_status_id, "
                                          "minutes_used, end_date_time FROM exam_progress ORDER BY exam_id, user_id"));
    // Traced: exam 1 has only 101's answers and a pending submission, so 101 gets transmission 0
    // with the row's 25 minutes and end; exam 2 has two students, so neither gets minutes or end,
    // and only 202 has a receipt (1); exam 3 has no evidence and no row; on exam 4, 303 has a
    // receipt and a pending submission, and pending (0) wins, with the row's end and its NULL
    // minutes.
    EXPECT_EQ(progress, (std::vector<Json>{
                            {{"exam_id", 1}, {"user_id", 101}, {"exam_status_id", 1}, {"transmission_status_id", 0},
                             {"minutes_used", 25}, {"end_date_time", "2026-12-16 12:10:00"}},
                            {{"exam_id", 2}, {"user_id", 101}, {"exam_status_id", 1}, {"transmission_status_id", nullptr},
                             {"minutes_used", nullptr}, {"end_date_time", nullptr}},
                            {{"exam_id", 2}, {"user_id", 202}, {"exam_status_id", 1}, {"transmission_status_id", 1},
                             {"minutes_used", nullptr}, {"end_date_time", nullptr}},
                            {{"exam_id", 4}, {"user_id", 303}, {"exam_status_id", 1}, {"transmission_status_id", 0},
                             {"minutes_used", nullptr}, {"end_date_time", "2026-12-16 15:00:00"}},
                        }));

    // The old columns stay, so that the queries of the version before still run.
    EXPECT_EQ(columnsOf(*db, "exams").size(), 21u);
    // The old columns still take the previous version's writes.
    await(db->execute("UPDATE exams SET exam_status_id = 1, transmission_status_id = 0, minutes_used = 3 WHERE id = 1"));
    // The previous version's list query still finds all four exams of class list 10.
    EXPECT_EQ(await(db->query("SELECT * FROM exams WHERE classlist_id = ? AND deleted_at IS NULL", {10})).size(), 4u);
}

TEST(DatabaseHelper, CallersDuringTheFirstOpenShareOneDatabase) {
    test_support::TempWorkdir workdir;
    // Both calls are made before either is awaited, so they overlap the first open and must get
    // the same database back.
    auto first = DatabaseHelper::instance().database();
    auto second = DatabaseHelper::instance().database();
    EXPECT_EQ(await(std::move(first)).get(), await(std::move(second)).get());
}

TEST(DatabaseHelper, AGarbageFileFailsItsFirstUserIsKeptAndIsTriedAgain) {
    test_support::TempWorkdir workdir;
    std::filesystem::create_directories(workdir.databasesDir());
    std::string garbage;
    // 8192 bytes from a fixed formula, so the file's content is known and can be compared
    // afterwards.
    for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 7919) % 251);
    std::ofstream(workdir.databaseFile(), std::ios::binary) << garbage;

    // Each call throws; the failed open is not kept, so the second call tries the file again.
    EXPECT_THROW(await(DatabaseHelper::instance().database()), Exception);
    EXPECT_THROW(await(DatabaseHelper::instance().database()), Exception);

    // The failed opens must leave the file byte for byte as it was, not replaced by a new
    // database.
    std::ifstream in(workdir.databaseFile(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), garbage);
}

TEST(DatabaseHelper, AnotherWorkingDirectoryUsesAnotherFile) {
    std::string firstPath;
    {
        test_support::TempWorkdir workdir;
        // The path is taken while the first directory is current.
        firstPath = await(DatabaseHelper::instance().database())->path();
    }
    test_support::TempWorkdir other;
    // The helper follows the working directory at each call, not the first one it opened.
    EXPECT_NE(await(DatabaseHelper::instance().database())->path(), firstPath);
}

}  // namespace

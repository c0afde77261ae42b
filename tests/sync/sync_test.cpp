/*
 * Runs whole synchronisations through ApiBloc against a test SchoolServer in a temporary working
 * directory. It checks the local database, the states the bloc emitted and the failure text. The
 * fixture gives each test a fresh server and workdir. Between runs, tests change server tables,
 * endpoint answers or the database itself, so the database persists across runs within one test.
 * The cases cover which requests carry the API key, how stored exams follow the server, how a
 * failing step stops the run and rolls back its own table, and how nested failure messages read.
 */
#include "blocs/api/api_bloc.h"
#include "data/database/database_helper.h"
#include "platform/bcrypt.h"
#include "support/coroutine_runner.h"
#include "support/school_server.h"
#include "support/temp_workdir.h"

#include <gtest/gtest.h>

using marevo::demo::CannedResponse;
using marevo::demo::EndpointFault;
using test_support::await;

namespace {

// The nine tables a full synchronisation fills, one request each; the first test expects exactly
// that many table requests.
const char *const tables[] = {"users",          "students",     "class_list_students", "class_list",
                              "exams",          "exam_items",   "school_periods",      "school_years",
                              "student_credentials"};

struct SyncTest : ::testing::Test {
    test_support::SchoolServer server;
    test_support::TempWorkdir workdir;

    // Runs one synchronisation and returns every state it emitted.
    std::vector<ApiState> synchronise() {
        // A new bloc for every run, so the returned list holds only this run's states.
        auto bloc = std::make_shared<ApiBloc>();
        QObject receiver;
        std::vector<ApiState> states;
        bloc->listen(&receiver, [&](const ApiState &state) { states.push_back(state); });
        bloc->add(SyncApiToLocalEvent{});
        // The wait stops once the state is synced or failed; if it runs out, the test is marked
        // failed but the states seen so far are still returned.
        EXPECT_TRUE(test_support::waitUntil([&] {
            return std::holds_alternative<SyncedApiToLocalState>(bloc->state()) ||
                   std::holds_alternative<SyncApiToLocalFailedState>(bloc->state());
        }, 60000));
        return states;
    }

    std::string failureMessage() {
        const auto states = synchronise();
        // Only the last emitted state decides; a run that ended synced yields "no failure", which
        // no expected message matches.
        const auto *failed = std::get_if<SyncApiToLocalFailedState>(&states.back());
        return failed ? failed->message : "no failure";
    }

    std::vector<Json> rows(const std::string &table) {
        auto db = await(DatabaseHelper::instance().database());
        // Ordering by id lets two reads of an unchanged table compare equal row for row.
        return await(db->query("SELECT * FROM " + table + " ORDER BY id"));
    }
};

TEST_F(SyncTest, AFullSynchronisationFillsEveryTableAndASecondOneHashesNothing) {
    const auto states = synchronise();
    ASSERT_TRUE(std::holds_alternative<SyncingApiToLocalState>(states.front()));
    ASSERT_TRUE(std::holds_alternative<SyncedApiToLocalState>(states.back()));
    for (const char *table : tables) {
        EXPECT_EQ(rows(table).size(), server->table(table).size()) << table;
    }
    // Kept to show that the second run leaves stored exam rows as they are.
    const auto examsBefore = rows("exams");

    // The key goes only to the school's server: the connectivity check, which may
    // reach a public host, carries none, and every table request carries it.
    int checks = 0, tableRequests = 0;
    for (const auto &request : server->receivedRequests()) {
        // A request for the root path is the connectivity check; every other request is a table
        // fetch.
        if (request.path == "/") {
            ++checks;
            EXPECT_FALSE(request.withApiKey) << "the connectivity check sent the API key";
        } else {
            ++tableRequests;
            EXPECT_TRUE(request.withApiKey) << request.path;
        }
    }
    // Counted before the second run: one connectivity check and one request per table.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(tableRequests, 9);

    const auto again = synchronise();
    ASSERT_TRUE(std::holds_alternative<SyncedApiToLocalState>(again.back()));
    EXPECT_EQ(rows("exams"), examsBefore) << "a stored exam row is never rewritten";
    for (const ApiState &state : again) {
        // No syncing state of the second run reports a password to hash, as no exam changed on the
        // server.
        if (const auto *syncing = std::get_if<SyncingApiToLocalState>(&state)) EXPECT_EQ(syncing->passwordsToHash, 0);
    }
}

// The hashes one synchronisation made, as its syncing states reported them.
int passwordsHashed(const std::vector<ApiState> &states) {
    // Starts at 0, so a run that emitted no syncing state reports no hashes; the largest count any
    // syncing state reported is taken as the run's total.
    int most = 0;
    for (const ApiState &state : states) {
        if (const auto *syncing = std::get_if<SyncingApiToLocalState>(&state)) most = std::max(most, syncing->passwordsToHash);
    }
    return most;
}

// A teacher who moves an exam, fixes its time limit, changes its password or deletes it
// is seen at the next start; an exam the server did not change is not hashed again, and
// no student's own state of an exam is touched.
TEST_F(SyncTest, StoredExamsFollowTheServerAndOnlyAChangedOneIsHashedAgain) {
    // Exam 1 has two passwords and a null extension password, and exam 2 has one password, so the
    // first run hashes 2 + 1 = 3.
    Json exams = Json::array({{{"id", 1}, {"classlist_id", 10}, {"end_date_time", "2030-01-01 10:00:00"},
                               {"time_limit", 60}, {"exam_password", "open-1"}, {"reopen_password", "again-1"},
                               {"extension_password", nullptr}, {"exam_status_id", 0}, {"updated_at", "2029-12-01 08:00:00"}},
                              {{"id", 2}, {"classlist_id", 10}, {"exam_password", "open-2"}}});
    server->setTable("exams", exams);
    EXPECT_EQ(passwordsHashed(synchronise()), 3);
    const auto first = rows("exams");
    EXPECT_TRUE(bcrypt::check("open-1", first[0]["exam_password"]));
    EXPECT_TRUE(bcrypt::check("again-1", first[0]["reopen_password"]));
    EXPECT_TRUE(first[0]["extension_password"].is_null()) << "an absent password stays absent";

    auto db = await(DatabaseHelper::instance().database());
    const char *progress = "SELECT exam_id, user_id, exam_status_id, transmission_status_id, minutes_used, end_date_time "
                           "FROM exam_progress";
    // A progress row for exam 1 and user 101, a student's own state that the refresh must leave
    // alone.
    await(db->execute("INSERT INTO exam_progress VALUES (1, 101, 1, 1, 7, '2030-01-01 10:10:00')"));
    const auto progressBefore = await(db->query(progress));

    // Exam 1 changes its date, time limit and password, is marked deleted and gets a later
    // updated_at; exam 2 is left as it was.
    exams[0]["exam_password"] = "changed-on-server";
    exams[0]["end_date_time"] = "2030-01-02 10:00:00";
    exams[0]["time_limit"] = 45;
    exams[0]["deleted_at"] = "2029-12-31 00:00:00";
    exams[0]["updated_at"] = "2029-12-31 00:00:00";
    // Two records with id 3: only the first is stored and hashed.
    exams.push_back({{"id", 3}, {"exam_password", "third"}});
    exams.push_back({{"id", 3}, {"exam_password", "a second record of the same id"}});
    server->setTable("exams", exams);
    EXPECT_EQ(passwordsHashed(synchronise()), 3) << "the changed exam's two passwords and the new exam's one";

    const auto after = rows("exams");
    // Three rows, not four: the duplicate id collapses into one, and the exam marked deleted stays
    // as a row carrying deleted_at.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0]["end_date_time"], "2030-01-02 10:00:00");
    EXPECT_EQ(after[0]["time_limit"], 45);
    EXPECT_EQ(after[0]["deleted_at"], "2029-12-31 00:00:00");
    EXPECT_TRUE(bcrypt::check("changed-on-server", after[0]["exam_password"]));
    EXPECT_FALSE(bcrypt::check("open-1", after[0]["exam_password"]));
    EXPECT_EQ(after[1], first[1]) << "an unchanged exam is left exactly as it was";
    EXPECT_TRUE(bcrypt::check("third", after[2]["exam_password"])) << "the first record of an id stands";
    EXPECT_EQ(await(db->query(progress)), progressBefore) << "a student's own state survives the refresh";
}

TEST_F(SyncTest, AFailingStepKeepsEarlierTablesLeavesItsOwnUnchangedAndStopsTheRest) {
    // A 500 from the class list endpoint fails that step; the step's text and the fetch's text
    // read the same here, so the phrase appears twice.
    server->setFault("//apis/api_class_list/get_all", EndpointFault::answering({500, "down", "text/plain"}));
    EXPECT_EQ(failureMessage(), "Failed to sync from the api: Exception: Failed to fetch class list: Exception: Failed to fetch class list");
    EXPECT_FALSE(rows("users").empty());
    EXPECT_FALSE(rows("students").empty());
    EXPECT_FALSE(rows("class_list_students").empty());
    EXPECT_TRUE(rows("class_list").empty());
    EXPECT_TRUE(rows("exams").empty()) << "later steps do not run";
}

TEST_F(SyncTest, FailuresNestTheMessageOfEveryLayer) {
    // Here the two layers differ: the step says school years and the fetch says school year.
    server->setFault("//apis/api_school_year/get_all", EndpointFault::answering({500, "", "text/plain"}));
    EXPECT_EQ(failureMessage(),
              "Failed to sync from the api: Exception: Failed to fetch school years: Exception: Failed to fetch school year");
    // Cleared so the second run fails only at the dropped table.
    server->clearFaults();

    auto db = await(DatabaseHelper::instance().database());
    // Dropping the table makes the class list insert fail, and the database error is wrapped as
    // the innermost layer.
    await(db->execute("DROP TABLE class_list"));
    const std::string message = failureMessage();
    EXPECT_TRUE(message.starts_with("Failed to sync from the api: Exception: Failed to fetch class list: Exception: "
                                    "Failed to insert Class List: Exception: DatabaseException: no such table: class_list"))
        << message;
}

TEST_F(SyncTest, AnInsertFailureRollsBackTheWholeTable) {
    synchronise();
    const auto studentsBefore = rows("students");
    Json students = server->table("students");
    // Student 999 is appended last, so the trigger refuses only the step's final row.
    students.push_back({{"id", 999}, {"user_id", 1}});
    server->setTable("students", students);
    auto db = await(DatabaseHelper::instance().database());
    // A trigger stands in for a disk error on the last row of the step.
    await(db->execute("CREATE TRIGGER refuse BEFORE INSERT ON students WHEN NEW.id = 999 "
                      "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    const std::string message = failureMessage();
    EXPECT_TRUE(message.starts_with("Failed to sync from the api: Exception: Failed to fetch students: Exception: "
                                    "Failed to insert Students: Exception: DatabaseException: disk I/O error"))
        << message;
    // Every earlier insert of the step is undone, so the table equals its state after the first
    // run.
    EXPECT_EQ(rows("students"), studentsBefore);
}

// A large table is written as it is read, a slice at a time. A fault far into it still
// leaves the table as it was, and is named as the whole body shows it: a body that does
// not parse before a record that does not convert, wherever each lies.
TEST_F(SyncTest, AFaultFarIntoALargeTableLeavesItAsItWasAndIsNamedInOrder) {
    synchronise();
    const auto before = rows("students");
    std::string records;
    // 20000 records with non-ASCII names make a body of over 1u << 20 = 1048576 bytes, as the
    // assertion below checks.
    for (int i = 0; i < 20000; ++i) {
        records += R"({"id":)" + std::to_string(1000 + i) + R"(,"user_id":1,"first_name":"Zoë","last_name":"Østergård"},)";
    }
    ASSERT_GT(records.size(), 1u << 20) << "more than one slice";
    const std::string prefix = "Failed to sync from the api: Exception: Failed to fetch students: ";
    struct Case {
        const char *name;
        std::string body;
        std::string message;  // the start of what follows the prefix
    };
    // The first case fails only at its last record, after earlier slices were read. The second has
    // a bad record first but a truncated body, and the parse error is reported instead of the
    // conversion error.
    const Case cases[] = {
        {"the last record does not convert", "[" + records + R"({"id":"seven"}])",
         R"(FormatException: 'id' is not an integer: "seven")"},
        {"a bad record first, the body cut off at the end", R"([{"id":"seven"},)" + records + R"({"id":1)",
         "FormatException: parse error at line 1, column "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->setFault("//apis/api_students/get_all",
                         EndpointFault::answering({200, c.body, "application/json; charset=utf-8"}));
        const std::string message = failureMessage();
        EXPECT_TRUE(message.starts_with(prefix + c.message)) << message.substr(0, 300);
        EXPECT_EQ(rows("students"), before);
    }
    server->clearFaults();
    // With the fault gone, the same database synchronises again, so the failed runs left it
    // usable.
    EXPECT_TRUE(std::holds_alternative<SyncedApiToLocalState>(synchronise().back()));
}

TEST_F(SyncTest, WithoutConnectivityNothingRunsAndNothingChanges) {
    // The connectivity check answers 503, which counts as no connection, and every table stays
    // empty.
    server->setFault("/", EndpointFault::answering({503, "", "text/plain"}));
    EXPECT_EQ(failureMessage(), "Failed to sync from the api: Exception: No Internet Connection.");
    for (const char *table : tables) EXPECT_TRUE(rows(table).empty()) << table;

    Settings unreachable = server.settings();
    // An unreachable connectivity host gives the same message as a 503 answer.
    unreachable.connectivityHost = "localhost:1";
    server.useSettings(unreachable);
    EXPECT_EQ(failureMessage(), "Failed to sync from the api: Exception: No Internet Connection.");
}

TEST_F(SyncTest, AServerWithAnUntrustedCertificateFailsWithTheTlsError) {
    test_support::SchoolServer stranger;  // its own, untrusted authority
    Settings settings = server.settings();  // trusts and checks connectivity against `server`
    // Only the table requests go to stranger, so the connectivity check passes and the users step
    // fails with the TLS error.
    settings.baseUrl = stranger->baseUrl();
    server.useSettings(settings);
    const std::string message = failureMessage();
    EXPECT_TRUE(message.starts_with("Failed to sync from the api: Exception: Failed to fetch users: HttpException: "))
        << message;
    EXPECT_NE(message.find("SSL"), std::string::npos) << message;
    EXPECT_TRUE(rows("users").empty());
}

TEST_F(SyncTest, UnreadableSettingsSayWhatIsWrong) {
    // Settings given as an error text make the run fail with that text after the usual prefixes.
    Settings::setCurrent(std::string("marevo.ini: [server] api_key is missing"));
    EXPECT_EQ(failureMessage(), "Failed to sync from the api: Exception: marevo.ini: [server] api_key is missing");
}

}  // namespace

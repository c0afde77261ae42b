/*
 * Loads the fixture export's table files into a local demo server, lets the client synchronise
 * through ApiBloc, and then checks the local database: each table has as many rows as its file,
 * the student signs in with the listed password, and the stored exam password hashes match their
 * plain texts.
 */
#include "blocs/api/api_bloc.h"
#include "data/database/database_helper.h"
#include "data/repositories/auth_repository.h"
#include "platform/bcrypt.h"
#include "support/coroutine_runner.h"
#include "support/school_server.h"
#include "support/temp_workdir.h"
#include "table_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using test_support::await;

namespace {

// The export the README of tests/fixtures/school_export describes, with the
// passwords it gives, must be one the client takes in whole and lets its student use.
TEST(SchoolExport, SynchronisesIntoTheClientWithThePasswordsItsReadmeGives) {
    // The server is set up before the work directory, and the SchoolServer constructor installs
    // the settings the sync uses.
    test_support::SchoolServer server;
    test_support::TempWorkdir workdir;
    const auto tables =
        marevo::demo::loadTableFiles(std::filesystem::path(std::getenv("MAREVO_TEST_FIXTURES")) / "school_export");
    for (const auto &[table, rows] : tables) server->setTable(table, rows);

    auto bloc = std::make_shared<ApiBloc>();
    bloc->add(SyncApiToLocalEvent{});
    // Waits up to 60 seconds for either end state; a failure stops the wait too, and its message
    // is reported on the next line.
    ASSERT_TRUE(test_support::waitUntil([&] {
        return std::holds_alternative<SyncedApiToLocalState>(bloc->state()) ||
               std::holds_alternative<SyncApiToLocalFailedState>(bloc->state());
    }, 60000));
    if (const auto *failed = std::get_if<SyncApiToLocalFailedState>(&bloc->state())) FAIL() << failed->message;

    auto database = await(DatabaseHelper::instance().database());
    for (const auto &[table, rows] : tables) {
        // The local row count for each table must equal the number of records in that table's
        // file.
        EXPECT_EQ(await(database->query("SELECT id FROM " + table)).size(), rows.size()) << table;
    }

    AuthRepository auth(DatabaseHelper::instance());
    const auto user = await(auth.loginUser("isaether", "Fjord-7319"));
    ASSERT_TRUE(user) << "the student cannot sign in";
    ASSERT_TRUE(user->student);
    EXPECT_EQ(user->student->last_name, "Sæther");

    const auto exam = await(database->query("SELECT * FROM exams WHERE id = 50")).at(0);
    // Locally the exam passwords are bcrypt hashes, so they are verified, not compared as text.
    EXPECT_TRUE(bcrypt::check("bio-start-51", exam["exam_password"]));
    EXPECT_TRUE(bcrypt::check("bio-reopen-52", exam["reopen_password"]));
    EXPECT_TRUE(bcrypt::check("bio-extend-53", exam["extension_password"]));
}

}  // namespace

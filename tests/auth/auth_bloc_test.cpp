/*
 * Checks the sign-in component against a temporary database seeded per test with eight users and
 * six student rows, each user built to hit one case: a missing or zero active flag, a deleted
 * account, a stored hash that is malformed, empty or null, and a user whose only student is
 * deleted. signIn makes a fresh component for every attempt, captures what it prints and returns
 * the first state it answers with. The remembered-credentials tests read the table both through
 * the DAO and with raw queries. The last test points the database at a path that cannot become a
 * directory, with no fixture.
 */
#include "blocs/auth/auth_bloc.h"
#include "data/database/database_helper.h"
#include "data/database/remembered_credentials_dao.h"
#include "data/database/student_dao.h"
#include "data/database/user_dao.h"
#include "platform/bcrypt.h"
#include "support/coroutine_runner.h"
#include "support/temp_key_directory.h"
#include "support/temp_workdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using test_support::await;

namespace {

const std::string rightPassword = "Right-Pass 1";

const std::string &rightHash() {
    // Hashed once and kept; the low cost factor 4 keeps bcrypt quick across the many sign-ins.
    static const std::string hash = bcrypt::hash(rightPassword, 4);
    return hash;
}

// By default a user is active and holds the right password's hash; tests pass other text, an empty
// string or nullopt to build broken rows.
UserModel user(std::int64_t id, std::string username, std::optional<std::string> password = rightHash()) {
    UserModel u;
    u.id = id;
    u.username = std::move(username);
    u.password = std::move(password);
    u.is_active = 1;
    return u;
}

StudentModel student(std::int64_t id, std::int64_t userId, std::optional<std::string> deletedAt = std::nullopt) {
    StudentModel s;
    s.id = id;
    s.user_id = userId;
    s.first_name = "Student " + std::to_string(id);
    s.deleted_at = std::move(deletedAt);
    return s;
}

struct SignIn {
    AuthState state;
    std::string output;  // what the sign-in wrote to standard output
};

// Sends one LoginEvent to a new component and returns the state it answers with.
SignIn signIn(const std::string &username, const std::string &password, bool rememberMe = false) {
    // A fresh component per attempt, so no state from an earlier sign-in is seen.
    auto bloc = std::make_shared<AuthBloc>(std::make_shared<AuthRepository>(DatabaseHelper::instance()));
    QObject receiver;
    std::vector<AuthState> states;
    bloc->listen(&receiver, [&states](const AuthState &state) { states.push_back(state); });
    // Capture starts before the event is added, so any line the sign-in prints, such as "saved" or
    // "cleared", is caught.
    testing::internal::CaptureStdout();
    bloc->add(LoginEvent{username, password, rememberMe});
    const bool answered = test_support::waitUntil([&states] { return !states.empty(); });
    // The output is read back even when no state came, so the capture is always ended; the state
    // then stays AuthInitialState, which messageOf shows as "(no error state)".
    SignIn result{AuthInitialState{}, testing::internal::GetCapturedStdout()};
    EXPECT_TRUE(answered) << "no state for " << username;
    if (answered) result.state = states.front();
    return result;
}

std::string messageOf(const AuthState &state) {
    const auto *error = std::get_if<AuthErrorState>(&state);
    // The placeholder keeps a mismatch readable in the failure message.
    return error ? error->message : "(no error state)";
}

class AuthBlocTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Users 1 to 8 each stand for one case: 2 has no active flag, 5 is deleted, 6 is inactive,
        // 4 holds text that is not a hash, 7 an empty password and 8 none at all.
        UserModel bob = user(2, "bob");
        bob.is_active.reset();
        UserModel erin = user(5, "erin");
        erin.deleted_at = "2024-03-01 08:00:00";
        UserModel frank = user(6, "frank");
        frank.is_active = 0;
        await(UserDao::instance().insertUsers({user(1, "alice"), bob, user(3, "carol"), user(4, "dave", "not a bcrypt hash"),
                                               erin, frank, user(7, "gina", ""), user(8, "hank", std::nullopt)}));
        // User 1 has a deleted student 9 and a live one 10, so the live one must be chosen; user
        // 3's only student is deleted, which gives the no-student failure; users 5 and 6 do have
        // students, so their refusal comes from the account itself.
        await(StudentDao::instance().insertStudents({student(9, 1, "2023-06-30 00:00:00"), student(10, 1), student(20, 2),
                                                     student(30, 3, "2024-01-01 00:00:00"), student(50, 5),
                                                     student(60, 6)}));
    }

    // Reads the table directly, around the DAO, to count rows.
    std::vector<Json> rememberedRows() {
        auto db = await(DatabaseHelper::instance().database());
        return await(db->query("SELECT * FROM remembered_credentials ORDER BY id"));
    }

    // Both live for the whole test, giving it its own working directory and key directory.
    test_support::TempWorkdir workdir;
    test_support::TempKeyDirectory keys;
};

TEST_F(AuthBlocTest, TheRightPasswordSignsInWithTheUsersLiveStudent) {
    struct Case {
        const char *username;
        std::int64_t userId;
        std::int64_t studentId;
    };
    // Each case pairs a user with the live student the sign-in must attach, e.g. user 1 with
    // student 10.
    for (const Case c : {Case{"alice", 1, 10}, Case{"bob", 2, 20}}) {  // bob's active flag is absent
        const SignIn result = signIn(c.username, rightPassword);
        const auto *loggedIn = std::get_if<AuthLoggedInState>(&result.state);
        ASSERT_NE(loggedIn, nullptr) << c.username << ": " << messageOf(result.state);
        EXPECT_EQ(loggedIn->user.id, c.userId);
        EXPECT_EQ(loggedIn->user.username, c.username);
        ASSERT_TRUE(loggedIn->user.student.has_value());
        EXPECT_EQ(loggedIn->user.student->id, c.studentId) << "the student that is not deleted";
        EXPECT_EQ(loggedIn->user.student->user_id, c.userId);
    }
}

TEST_F(AuthBlocTest, WrongPasswordsUnknownNamesAndClosedAccountsAreInvalidCredentials) {
    const std::pair<const char *, std::string> attempts[] = {
        {"alice", "Right-Pass 2"}, {"alice", ""},       {"nobody", rightPassword}, {"Alice", rightPassword},
        {"erin", rightPassword},   {"erin", "wrong"},  {"frank", rightPassword},
    };
    // "Alice" differs from a stored name only in case, so names must match exactly; erin and frank
    // are refused even with the right password.
    for (const auto &[username, password] : attempts) {
        EXPECT_EQ(messageOf(signIn(username, password).state), "Invalid credentials") << username << " / " << password;
    }
}

TEST_F(AuthBlocTest, OtherFailuresAreReportedWithTheirNestedText) {
    const std::pair<const char *, std::string> failures[] = {
        // The student lookup is not wrapped again by the sign-in.
        {"carol", "Login failed: Exception: No Student found for user_id 3: Exception: "},
        // A stored password that cannot be checked is wrapped once by the sign-in.
        {"dave", "Login failed: Exception: Exception: "},
        {"gina", "Login failed: Exception: Exception: "},
        {"hank", "Login failed: Exception: Exception: "},
    };
    for (const auto &[username, expectedStart] : failures) {
        const std::string message = messageOf(signIn(username, rightPassword).state);
        // Only the start is fixed; whatever follows the last "Exception: " is not checked.
        EXPECT_TRUE(message.starts_with(expectedStart)) << username << ": " << message;
    }
}

// On a shared computer the last student who signed in with the box ticked is the
// one remembered; a mistyped password with the box ticked stores nothing.
TEST_F(AuthBlocTest, OnlyASuccessfulSignInThatAsksIsRememberedAndItReplacesTheLastPair) {
    using Credentials = RememberedCredentialsDao::Credentials;
    const auto remembered = [] { return await(RememberedCredentialsDao::instance().getCredentials()); };

    EXPECT_EQ(signIn("alice", rightPassword, true).output, "saved\n");
    // The save may finish after the state is sent, so the read is retried until it matches.
    EXPECT_TRUE(test_support::waitUntil([&] { return remembered() == Credentials{{"username", "alice"}, {"password", rightPassword}}; }));
    EXPECT_EQ(signIn("bob", rightPassword, true).output, "saved\n");
    EXPECT_TRUE(test_support::waitUntil([&] { return remembered() == Credentials{{"username", "bob"}, {"password", rightPassword}}; }));

    // A wrong password with the box ticked must print nothing and leave the last pair in place.
    const SignIn wrong = signIn("alice", "Wrong-Secret 9", true);
    EXPECT_EQ(messageOf(wrong.state), "Invalid credentials");
    EXPECT_EQ(wrong.output, "");
    // Waits for queued writes, so a save the failed attempt had queued would already show.
    DatabaseHelper::instance().waitForPendingWrites(5000);
    EXPECT_EQ(remembered(), (Credentials{{"username", "bob"}, {"password", rightPassword}}));
    // A save replaces the pair rather than adding one, so a single row remains.
    EXPECT_EQ(rememberedRows().size(), 1u);
}

TEST_F(AuthBlocTest, SigningInWithoutRememberMeForgetsEverySavedPairEvenWhenItFails) {
    await(RememberedCredentialsDao::instance().saveCredentials("alice", rightPassword));
    await(RememberedCredentialsDao::instance().saveCredentials("bob", rightPassword));

    // Signing in without the box ticked clears the saved pairs whatever the outcome, so even an
    // unknown user empties the table and "cleared" is printed.
    const SignIn result = signIn("nobody", "whatever");
    EXPECT_EQ(messageOf(result.state), "Invalid credentials");
    EXPECT_EQ(result.output, "cleared\n");
    EXPECT_TRUE(rememberedRows().empty());
}

TEST(AuthBlocWithoutDatabase, ADatabaseThatCannotOpenIsReportedUnwrapped) {
    test_support::TempWorkdir workdir;
    test_support::TempKeyDirectory keys;
    // A plain file stands where the database directory's parent must be, so the directory cannot
    // be created and opening fails.
    const std::string blocker = workdir.path() + "/blocker";
    std::ofstream(blocker) << "a file where a directory belongs";
    DatabaseHelper::setDirectory(blocker + "/databases");

    const std::string message = messageOf(signIn("alice", rightPassword).state);
    // The open error is wrapped only in the sign-in's "Login failed" prefix, not a second time.
    EXPECT_TRUE(message.starts_with("Login failed: Exception: DatabaseException: ")) << message;
}

}  // namespace

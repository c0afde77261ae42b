// Usernames and passwords with quotes, '%', SQL text, NUL or ten thousand characters
// are plain data: the server serves them, the synchronisation stores them byte for
// byte, and they sign in and open an exam exactly, while a near miss such as
// "' OR 1=1 --" alone is refused. (No password holds NUL: bcrypt cannot carry one,
// so such a password never matches; the bcrypt tests show that.)
#include "blocs/api/api_bloc.h"
#include "blocs/auth/auth_bloc.h"
#include "blocs/exam/exam_bloc.h"
#include "data/database/database_helper.h"
#include "reliability/road_fixture.h"
#include "support/school_server.h"
#include "support/temp_workdir.h"

#include "bcrypt_hash.h"

#include <gtest/gtest.h>

using reliability::finalState;
using test_support::await;

namespace {

const std::string injection = "' OR 1=1 --";

struct Credentials {
    const char *name;
    std::string username;
    std::string password;
};

std::string longText(char first) {
    std::string text(10000, first);
    for (std::size_t i = 0; i < text.size(); i += 7) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

const Credentials cases[] = {
    {"Quotes", "o'brien \"junior\"", "it's \"quoted\""},
    {"Percent", "100%_sure%", "%s%n%d%%x"},
    {"SqlText", injection, "x' OR '1'='1'; DROP TABLE users; --"},
    {"NulInTheUsername", std::string("nul\0user", 8), "after the NUL"},
    {"TenThousandCharacters", longText('u'), longText('p')},
};

constexpr std::int64_t firstId = 9000;
constexpr std::int64_t classId = 10;

// The server publishes one more user, student and exam per case: the exam takes the
// case's password as its exam password.
void serveCases(marevo::demo::DemoServer &server) {
    auto users = server.table("users");
    auto students = server.table("students");
    auto exams = server.table("exams");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::int64_t id = firstId + static_cast<std::int64_t>(i);
        auto user = users.front();
        user["id"] = id;
        user["username"] = cases[i].username;
        // bcrypt reads the first 72 bytes: a school server's hash of a longer text is this one.
        user["password"] = marevo::demo::bcryptHash(cases[i].password.substr(0, 72), 4);
        users.push_back(user);
        auto student = students.front();
        student["id"] = id;
        student["user_id"] = id;
        students.push_back(student);
        auto exam = exams.front();
        exam["id"] = id;
        exam["classlist_id"] = classId;
        exam["exam_password"] = cases[i].password;
        exams.push_back(exam);
    }
    server.setTable("users", users);
    server.setTable("students", students);
    server.setTable("exams", exams);
}

class PlainDataCredentials : public ::testing::TestWithParam<std::size_t> {
protected:
    // One synchronisation serves every case.
    static void SetUpTestSuite() {
        server = new test_support::SchoolServer;
        workdir = new test_support::TempWorkdir;
        serveCases(**server);
        auto api = std::make_shared<ApiBloc>();
        const auto synced = finalState(api, SyncApiToLocalEvent{}, [](const ApiState &s) {
            return std::holds_alternative<SyncedApiToLocalState>(s) || std::holds_alternative<SyncApiToLocalFailedState>(s);
        });
        if (const auto *failed = synced ? std::get_if<SyncApiToLocalFailedState>(&*synced) : nullptr) {
            ADD_FAILURE() << failed->message;
        } else if (!synced) {
            ADD_FAILURE() << "the synchronisation did not end";
        }
    }
    static void TearDownTestSuite() {
        delete workdir;
        delete server;
    }

    const Credentials &credentials() const { return cases[GetParam()]; }
    std::int64_t id() const { return firstId + static_cast<std::int64_t>(GetParam()); }

    static AuthState signIn(const std::string &username, const std::string &password) {
        auto bloc = std::make_shared<AuthBloc>(std::make_shared<AuthRepository>(DatabaseHelper::instance()));
        return finalState(bloc, LoginEvent{username, password, false}, [](const AuthState &s) {
                   return !std::holds_alternative<AuthInitialState>(s);
               }).value_or(AuthInitialState{});
    }
    bool opensTheExam(const std::string &password) const {
        auto exam = await(DatabaseHelper::instance().database());
        const auto rows = await(exam->query("SELECT * FROM exams WHERE id = ?", {id()}));
        auto bloc = std::make_shared<ExamBloc>();
        const auto answer = finalState(bloc, ConfirmDeclarationEvent{password, ExamModel::fromJson(rows.at(0)), std::nullopt},
                                       [](const ExamState &s) {
                                           return std::holds_alternative<ExamAccessGrantedState>(s) ||
                                                  std::holds_alternative<ExamAccessDeniedState>(s);
                                       });
        return answer && std::holds_alternative<ExamAccessGrantedState>(*answer);
    }

    static inline test_support::SchoolServer *server = nullptr;
    static inline test_support::TempWorkdir *workdir = nullptr;
};

TEST_P(PlainDataCredentials, AreStoredExactlyAndOpenOnlyWithThemselves) {
    auto db = await(DatabaseHelper::instance().database());
    const auto stored = await(db->query("SELECT id FROM users WHERE username = ?", {credentials().username}));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["id"], id());

    const AuthState signedIn = signIn(credentials().username, credentials().password);
    const auto *user = std::get_if<AuthLoggedInState>(&signedIn);
    ASSERT_NE(user, nullptr) << "the exact pair was refused";
    EXPECT_EQ(user->user.id, id());
    EXPECT_EQ(user->user.username, credentials().username);

    EXPECT_TRUE(std::holds_alternative<AuthErrorState>(signIn(credentials().username, injection)));
    EXPECT_TRUE(std::holds_alternative<AuthErrorState>(signIn(injection, credentials().password)) ||
                credentials().username == injection);

    EXPECT_TRUE(opensTheExam(credentials().password));
    EXPECT_FALSE(opensTheExam(injection));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainDataCredentials, ::testing::Range<std::size_t>(0, std::size(cases)),
                         [](const auto &info) { return std::string(cases[info.param].name); });

}  // namespace

#include "platform/settings.h"

#include <gtest/gtest.h>

namespace {

const char *complete = R"(
; a school's settings
[server]
base_url = https://exams.school.example/
api_key = ABCDEFGHIJKL
connectivity_host = check.example
ca_file = /etc/marevo/ca.pem
proxy = http://exam-room:pa%40ss@proxy.school.example:3128
request_timeout_ms = 20000
max_response_mb = 64

[security]
bcrypt_cost = 12

[exam]
autosave_idle_seconds = 0
autosave_max_seconds = 30
)";

TEST(Settings, ReadsEveryKey) {
    const auto parsed = Settings::parse(complete);
    ASSERT_TRUE(std::holds_alternative<Settings>(parsed)) << std::get<std::string>(parsed);
    const auto &s = std::get<Settings>(parsed);
    EXPECT_EQ(s.baseUrl, "https://exams.school.example");  // trailing slash dropped
    EXPECT_EQ(s.apiKey, "ABCDEFGHIJKL");
    EXPECT_EQ(s.connectivityHost, "check.example");
    EXPECT_EQ(s.caFile, "/etc/marevo/ca.pem");
    EXPECT_EQ(s.proxy, "http://exam-room:pa%40ss@proxy.school.example:3128");
    EXPECT_TRUE(s.unknownKeys.empty());
    EXPECT_EQ(s.requestTimeoutMs, 20000);
    EXPECT_EQ(s.maxResponseMb, 64);
    EXPECT_EQ(s.bcryptCost, 12);
    EXPECT_EQ(s.autosaveIdleSeconds, 0);
    EXPECT_EQ(s.autosaveMaxSeconds, 30);
}

TEST(Settings, OptionalKeysTakeTheirDefaults) {
    const auto parsed = Settings::parse("[server]\nbase_url=https://a.example\napi_key=k\n");
    ASSERT_TRUE(std::holds_alternative<Settings>(parsed));
    const auto &s = std::get<Settings>(parsed);
    EXPECT_EQ(s.connectivityHost, Settings::defaultConnectivityHost);
    EXPECT_EQ(s.caFile, "");
    EXPECT_EQ(s.requestTimeoutMs, 15000);
    EXPECT_EQ(s.bcryptCost, 10);
    EXPECT_EQ(s.autosaveIdleSeconds, 3);
    EXPECT_EQ(s.autosaveMaxSeconds, 15);
}

TEST(Settings, AFileSavedWithAByteOrderMarkReads) {
    const auto parsed = Settings::parse("\xEF\xBB\xBF[server]\nbase_url=https://a.example\napi_key=k\n");
    ASSERT_TRUE(std::holds_alternative<Settings>(parsed)) << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<Settings>(parsed).baseUrl, "https://a.example");
}

TEST(Settings, BadFilesGiveAMessageThatNamesTheProblemButNeverTheKey) {
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"", "base_url is missing"},
        {"[server]\napi_key=SECRETKEY123\n", "base_url is missing"},
        {"[server]\nbase_url=http://plain.example\napi_key=SECRETKEY123\n", "must be an https:// address"},
        {"[server]\nbase_url=https://a.example\n", "api_key is missing"},
        {"[server]\nbase_url=https://a.example\napi_key=SECRETKEY123\nrequest_timeout_ms=soon\n", "request_timeout_ms"},
        {"[server]\nbase_url=https://a.example\napi_key=SECRETKEY123\n[security]\nbcrypt_cost=99\n", "bcrypt_cost"},
        {"[server]\nbase_url=https://a.example\napi_key=SECRETKEY123\nproxy=socks5://proxy.example:1080\n",
         "[server] proxy must be none or an http://host:port address"},
        {"[server]\nbase_url=https://a.example\napi_key=SECRETKEY123\nproxy=http://proxy.example\n",
         "[server] proxy must be none or an http://host:port address"},
        {"[server]\nbase_url=https://a.example\napi_key=SECRETKEY123\n[exam]\nautosave_max_seconds=-1\n",
         "[exam] autosave_max_seconds must be a whole number from 0 to 3600"},
        {"[server\nbase_url=https://a.example\n", "line 1"},
        {"[server]\njust some words\n", "line 2"},
    };
    for (const auto &c : cases) {
        const auto parsed = Settings::parse(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
        const auto &message = std::get<std::string>(parsed);
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_EQ(message.find("SECRETKEY123"), std::string::npos) << message;
    }
}

// Whoever edits the file learns every problem at once, a line each, and a misspelt key
// is named beside the setting it leaves missing; in a good file it is only noted.
TEST(Settings, EveryProblemIsNamedAndMisspeltKeysAreReported) {
    const auto bad = Settings::parse("[server]\nbase_ulr=https://a.example\nproxy=ftp://x:1\n[security]\nbcrypt_cost=2\n");
    ASSERT_TRUE(std::holds_alternative<std::string>(bad));
    EXPECT_EQ(std::get<std::string>(bad),
              "marevo.ini: [server] base_url is missing\n"
              "marevo.ini: [server] api_key is missing\n"
              "marevo.ini: [server] proxy must be none or an http://host:port address\n"
              "marevo.ini: [security] bcrypt_cost must be a whole number from 4 to 31\n"
              "marevo.ini: [server] base_ulr is not a setting Marevo reads");

    const auto good = Settings::parse("[server]\nbase_url=https://a.example\napi_key=k\nproxy=none\n[exam]\nautosave=1\n");
    ASSERT_TRUE(std::holds_alternative<Settings>(good)) << std::get<std::string>(good);
    EXPECT_EQ(std::get<Settings>(good).proxy, "none");
    EXPECT_EQ(std::get<Settings>(good).unknownKeys, std::vector<std::string>{"[exam] autosave"});
}

TEST(Settings, AMissingFileIsAMessage) {
    const auto loaded = Settings::load("/nonexistent/marevo.ini");
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
    EXPECT_NE(std::get<std::string>(loaded).find("cannot read"), std::string::npos);
}

}  // namespace

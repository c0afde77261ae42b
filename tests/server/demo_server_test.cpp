/*
 * Tests DemoServer in-process. A fixture starts a server on a fresh temporary data directory and
 * opens HTTPS clients that trust the server's CA file. A running server's answers are changed
 * between requests through setTable, setFault and clearFaults, and the tests check the answer of
 * the next request. Other tests cover the JSON shape of each table endpoint, exact routing of
 * doubled-slash targets, exact API-key checking, and submissions logged one entry per line. The
 * rest cover port conflicts, certificate reuse across a restart, and which server certificates a
 * verifying client accepts.
 */
#include <chrono>
#include <fstream>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api_endpoints.h"
#include "demo_server.h"
#include "server/https_test_client.h"
#include "server_certificates.h"

using namespace marevo::demo;
using server_test::TemporaryDirectory;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

const httplib::Headers kWithKey{{"x-api-key", std::string(kDefaultApiKey)}};
// The target starts with two slashes and is routed exactly as written.
constexpr const char *kExamsPath = "//apis/api_exams/get_all";
constexpr const char *kJsonUtf8 = "application/json; charset=utf-8";

// ordered_json iterates keys in insertion order, so the result keeps the column order the server
// sent.
std::vector<std::string> keysOf(const Json &object) {
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items()) keys.push_back(key);
    return keys;
}

// A missing file yields an empty vector, because getline fails at once on a stream that did not
// open.
std::vector<std::string> linesOf(const std::filesystem::path &file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Binary mode keeps the bytes exact, so PEM files can be compared byte for byte.
std::string readBytes(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DemoServerOptions optionsFor(const std::filesystem::path &dataDir) {
    DemoServerOptions options;
    options.dataDir = dataDir;
    return options;
}

// dataDir is declared before server, so it is built first and its path exists when the server is
// constructed. It is also destroyed after the server.
class DemoServerTest : public ::testing::Test {
protected:
    void SetUp() override { server.start(); }

    // Each call opens a new client that trusts the server's own CA file.
    std::unique_ptr<httplib::SSLClient> client() const {
        return server_test::trustingClient(server.port(), server.caFile());
    }

    httplib::Result post(const std::string &body, const httplib::Headers &headers = kWithKey) const {
        return client()->Post(std::string(kSubmissionPath), headers, body, "application/json; charset=UTF-8");
    }

    TemporaryDirectory dataDir;
    DemoServer server{optionsFor(dataDir.path())};
};

TEST_F(DemoServerTest, EachTableEndpointServesItsWholeTableAsAJsonArrayOfRecords) {
    const std::vector<std::string> audit{"created_by", "created_at", "updated_by",
                                         "updated_at", "deleted_by", "deleted_at"};
    const auto withAudit = [&audit](std::vector<std::string> keys) {
        keys.insert(keys.end(), audit.begin(), audit.end());
        return keys;
    };
    const std::vector<std::string> periodKeys = withAudit({"id", "code", "name", "is_active"});
    auto itemKeys = withAudit({"id", "exam_id", "description", "points"});
    itemKeys.push_back("response");
    // Each path lists its keys in their exact order, with the six audit columns at the end. Exam
    // items add "response" after the audit columns, and school periods and school years share one
    // key list.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"//apis/api_users/get_all",
         withAudit({"id", "user_code", "username", "password", "email_address", "is_active"})},
        {"//apis/api_students/get_all",
         withAudit({"id", "user_id", "prefix", "suffix", "first_name", "middle_name", "last_name", "user_code"})},
        {"//apis/api_class_list_students/get_all", withAudit({"id", "class_list_id", "student_id"})},
        {"//apis/api_class_list/get_all",
         withAudit({"id", "name", "code", "school_year_id", "school_period_id", "teacher_employee_id"})},
        {"//apis/api_exams/get_all",
         withAudit({"id", "classlist_id", "school_year_id", "term", "start_date_time", "end_date_time", "time_limit",
                    "minutes_used", "reopen_password", "score", "time_limit_extension", "extension_password",
                    "exam_password", "exam_status_id", "transmission_status_id"})},
        {"//apis/api_exam_items/get_all", itemKeys},
        {"//apis/api_school_periods/get_all", periodKeys},
        {"//apis/api_school_year/get_all", periodKeys},
        {"//apis/api_student_credentials/get_all",
         withAudit({"id", "student_id", "school_year_id", "educational_level_id", "department_id", "course_id",
                    "year_level_id", "student_section_id", "is_active"})},
    };
    for (const auto &[path, expectedKeys] : cases) {
        SCOPED_TRACE(path);
        const auto result = client()->Get(path, kWithKey);
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, 200);
        // The Content-Type header is compared as a whole string, including the lowercase charset.
        EXPECT_EQ(result->get_header_value("Content-Type"), kJsonUtf8);
        const Json rows = Json::parse(result->body);
        ASSERT_TRUE(rows.is_array());
        EXPECT_FALSE(rows.empty());
        for (const auto &row : rows) {
            ASSERT_TRUE(row.is_object());
            EXPECT_EQ(keysOf(row), expectedKeys);
        }
    }
}

TEST_F(DemoServerTest, RoutesTheDoubledSlashTargetExactlyAsSent) {
    const std::string key(kDefaultApiKey);
    const auto statusLineFor = [&](const std::string &target) {
        // rawHttpsExchange sends a hand-written request so the target reaches the server as typed.
        // The single-slash form must get 404.
        const std::string answer = server_test::rawHttpsExchange(
            server.port(), server.caFile(),
            "GET " + target + " HTTP/1.1\r\nHost: localhost\r\nx-api-key: " + key + "\r\nConnection: close\r\n\r\n");
        // Keeps only the status line, which is everything before the first CRLF.
        return answer.substr(0, answer.find("\r\n"));
    };
    EXPECT_EQ(statusLineFor("//apis/api_exams/get_all"), "HTTP/1.1 200 OK");
    EXPECT_EQ(statusLineFor("/apis/api_exams/get_all"), "HTTP/1.1 404 Not Found");
}

TEST_F(DemoServerTest, RefusesEveryApiRequestWithoutTheExactKey) {
    // The key check is exact. A missing key, a different value, another letter case or another
    // header name each get 401, for reads and for submissions alike.
    const std::vector<std::pair<std::string, httplib::Headers>> credentials{
        {"no key", {}},
        {"wrong key", {{"x-api-key", "not-the-key!"}}},
        {"key in other letter case", {{"x-api-key", "MAREVO-DEMO1"}}},
        {"key under another header", {{"api-key", std::string(kDefaultApiKey)}}},
    };
    for (const auto &[label, headers] : credentials) {
        SCOPED_TRACE(label);
        const auto fetched = client()->Get(kExamsPath, headers);
        ASSERT_TRUE(fetched);
        EXPECT_EQ(fetched->status, 401);
        const auto submitted = post(R"([{"exam_id":1,"responses":"x"}])", headers);
        ASSERT_TRUE(submitted);
        EXPECT_EQ(submitted->status, 401);
    }
    // Refused submissions leave nothing stored.
    EXPECT_TRUE(server.submissions().empty());
}

// HEAD on the root needs no key.
TEST_F(DemoServerTest, AnswersHeadOnTheRootWithoutAKey) {
    const auto result = client()->Head("/");
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
}

TEST_F(DemoServerTest, KeepsEachAcceptedSubmissionAsOneLineOnDisk) {
    // The first response holds a line break and non-ASCII text. A JSON dump escapes the line
    // break, so each log entry stays on one physical line.
    const Json first = Json::parse(R"([
        {"user_id":101,"classlist_id":10,"exam_id":1,"exam_item_id":1,"permit_number":null,
         "responses":"x = 5\nbecause 3·5 + 7 = 22 — ✓"},
        {"user_id":101,"classlist_id":10,"exam_id":1,"exam_item_id":2,"permit_number":null,"responses":null}])");
    const Json second = Json::parse(R"([{"user_id":102,"classlist_id":10,"exam_id":1,"exam_item_id":3,
        "permit_number":7,"responses":"ok"}])");

    for (const Json &submission : {first, second}) {
        const auto result = post(submission.dump());
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, 200);
    }

    const auto lines = linesOf(server.submissionLogFile());
    ASSERT_EQ(lines.size(), 2u);
    const Json firstEntry = Json::parse(lines[0]);
    EXPECT_EQ(firstEntry["responses"], first);
    EXPECT_EQ(Json::parse(lines[1])["responses"], second);
    // received_at has the form YYYY-MM-DD HH:MM:SS, for example 2000-01-31 09:05:07.
    EXPECT_TRUE(std::regex_match(firstEntry["received_at"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    // submissions() returns the logged entries in the order they were received, each as the whole
    // entry and not only its responses.
    EXPECT_EQ(server.submissions(), (std::vector<Json>{firstEntry, Json::parse(lines[1])}));
}

TEST_F(DemoServerTest, RefusesSubmissionsThatAreNotAJsonArrayOfObjects) {
    const std::vector<std::pair<std::string, std::string>> bodies{
        {"empty body", ""},
        {"not JSON", "responses please"},
        {"cut-off JSON", R"([{"exam_id":1,)"},
        {"an object, not an array", R"({"exam_id":1})"},
        {"array of numbers", "[1,2]"},
        {"an array holding null", R"([{"exam_id":1},null])"},
        {"Latin-1 bytes in a string", "[{\"responses\":\"caf\xe9\"}]"},
    };
    for (const auto &[label, body] : bodies) {
        SCOPED_TRACE(label);
        const auto result = post(body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400);
    }
    // Every refused body leaves the log empty or absent; linesOf returns an empty vector in both
    // cases.
    EXPECT_TRUE(linesOf(server.submissionLogFile()).empty());
}

TEST_F(DemoServerTest, ServesATableExactlyAsATestReplacedIt) {
    // setTable keeps rows that are not records, such as a null row or a string id, and the
    // endpoint serves their dump unchanged.
    const Json rows = Json::parse(R"([{"id":"7","term":42},null])");
    server.setTable("exams", rows);
    const auto result = client()->Get(kExamsPath, kWithKey);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, rows.dump());
    // Table names are like "exams", without the endpoint's "api_" prefix. An unknown name such as
    // "exam" throws.
    EXPECT_THROW(server.setTable("exam", Json::array()), std::invalid_argument);
}

TEST_F(DemoServerTest, CannedFaultReplacesTheAnswerOfItsPathUntilCleared) {
    // A canned answer is sent byte for byte. Invalid UTF-8 and a bare Content-Type pass through
    // without the checks applied to requests.
    const std::string latin1Body = "[{\"name\":\"Jos\xe9\"}]";
    server.setFault(kExamsPath,
                    EndpointFault::answering({.status = 200, .body = latin1Body, .contentType = "application/json"}));
    server.setFault(std::string(kSubmissionPath),
                    EndpointFault::answering({.status = 500, .body = "database down", .contentType = "text/plain"}));

    const auto faulty = client()->Get(kExamsPath, kWithKey);
    ASSERT_TRUE(faulty);
    EXPECT_EQ(faulty->status, 200);
    EXPECT_EQ(faulty->body, latin1Body);
    EXPECT_EQ(faulty->get_header_value("Content-Type"), "application/json");
    const auto refused = post(R"([{"exam_id":1}])");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 500);
    EXPECT_EQ(refused->body, "database down");
    // A faulted submission path answers with the canned response and stores nothing.
    EXPECT_TRUE(server.submissions().empty()) << "a faulted submission must not be kept";
    const auto untouched = client()->Get("//apis/api_users/get_all", kWithKey);
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->status, 200);

    server.clearFaults();
    const auto healed = client()->Get(kExamsPath, kWithKey);
    ASSERT_TRUE(healed);
    EXPECT_EQ(healed->status, 200);
    // After clearFaults, the exams path again serves the stored table.
    EXPECT_EQ(healed->body, server.table("exams").dump());
}

TEST_F(DemoServerTest, DelayedPathAnswersNormallyAfterItsDelay) {
    // A delay fault holds the normal answer back and then sends it unchanged, so the elapsed time
    // is at least 300ms.
    server.setFault(kExamsPath, EndpointFault::delayedBy(300ms));
    const auto started = std::chrono::steady_clock::now();
    const auto result = client()->Get(kExamsPath, kWithKey);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, server.table("exams").dump());
    EXPECT_GE(elapsed, 300ms);
}

TEST_F(DemoServerTest, HeldRequestGetsNoAnswerAndDoesNotBlockStop) {
    server.setFault(kExamsPath, EndpointFault::unanswered());
    auto impatient = client();
    // With a held request, the client's one-second read time-out ends it with a Read error instead
    // of an answer.
    impatient->set_read_timeout(1s);
    const auto result = impatient->Get(kExamsPath, kWithKey);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error(), httplib::Error::Read);

    // A second held request is still waiting while the server stops.
    auto patient = std::async(std::launch::async, [this] { return client()->Get(kExamsPath, kWithKey); });
    // The sleep gives the second request time to reach the server before stop begins. stop must
    // then finish within 20s.
    std::this_thread::sleep_for(200ms);
    auto stopping = std::async(std::launch::async, [this] { server.stop(); });
    ASSERT_EQ(stopping.wait_for(20s), std::future_status::ready) << "stop() hangs on a held request";
    // Waits for the held request to end before the fixture tears down the server the lambda uses.
    patient.wait();
}

TEST_F(DemoServerTest, ASecondServerCannotTakeAPortInUse) {
    TemporaryDirectory otherDir;
    DemoServerOptions options = optionsFor(otherDir.path());
    // Reuses the running server's port, so start must throw std::runtime_error.
    options.port = server.port();
    DemoServer second(options);
    EXPECT_THROW(second.start(), std::runtime_error);
}

TEST(DemoServerCertificates, RestartReusesTheCertificatesAndKeepsSubmissions) {
    TemporaryDirectory dataDir;
    std::string authorityPem;
    std::string serverPem;
    {
        // The first server lives in its own scope, so it is stopped and destroyed before the
        // second one starts on the same data directory.
        DemoServer first(optionsFor(dataDir.path()));
        first.start();
        authorityPem = readBytes(first.caFile());
        serverPem = readBytes(dataDir.path() / "server.pem");
        const auto result =
            server_test::trustingClient(first.port(), first.caFile())
                ->Post(std::string(kSubmissionPath), kWithKey, R"([{"exam_id":1}])", "application/json; charset=UTF-8");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
    }
    // The client is given a saved copy of the old CA. Verification then succeeds only if the
    // restarted server still chains to that same CA.
    const std::filesystem::path trustedCopy = dataDir.path() / "trusted-before-restart.pem";
    std::ofstream(trustedCopy) << authorityPem;

    DemoServer second(optionsFor(dataDir.path()));
    second.start();
    EXPECT_EQ(readBytes(second.caFile()), authorityPem);
    EXPECT_EQ(readBytes(dataDir.path() / "server.pem"), serverPem);
    const auto result = server_test::trustingClient(second.port(), trustedCopy)->Get(kExamsPath, kWithKey);
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    // The one earlier submission is read back from the data directory by the new server.
    EXPECT_EQ(second.submissions().size(), 1u);
}

TEST(DemoServerCertificates, VerifyingClientAcceptsOnlyAValidLocalhostCertificate) {
    TemporaryDirectory dataDir;
    // Creates the CA in the data directory. The client below trusts only its authorityFile.
    const ServerCertificates own = loadOrCreateServerCertificates(dataDir.path());
    const auto now = std::chrono::system_clock::now();
    // The valid window runs from one hour ago to 24 hours ahead. The expired case ends 24 hours
    // ago, and the not-yet-valid case starts 24 hours from now.
    const auto validSpan = localhostCertificateProfile(now - 1h, now + 24h);
    CertificateProfile wrongHost = validSpan;
    wrongHost.hostNames = {"exams.other-school.example"};
    wrongHost.commonName = "exams.other-school.example";
    // A separate CA that is not in the client's trust file.
    const TlsCredential strangerAuthority = issueCertificate(
        {.commonName = "Stranger CA", .hostNames = {}, .notBefore = now - 1h, .notAfter = now + 24h, .authority = true},
        nullptr);

    struct Case {
        const char *label;
        TlsCredential certificate;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"valid, from the trusted CA", issueCertificate(validSpan, &own.authority), true},
        {"expired", issueCertificate(localhostCertificateProfile(now - 48h, now - 24h), &own.authority), false},
        {"not yet valid", issueCertificate(localhostCertificateProfile(now + 24h, now + 48h), &own.authority), false},
        {"for another host", issueCertificate(wrongHost, &own.authority), false},
        {"from an untrusted CA", issueCertificate(validSpan, &strangerAuthority), false},
    };
    for (const auto &[label, certificate, accepted] : cases) {
        SCOPED_TRACE(label);
        DemoServerOptions options = optionsFor(dataDir.path());
        // Each case starts a server on the same data directory that presents the given
        // certificate. Only a localhost certificate inside its valid window, issued by the trusted
        // CA, is accepted; every other case fails with SSLServerVerification.
        options.serverCertificate = certificate;
        DemoServer server(std::move(options));
        server.start();
        const auto result = server_test::trustingClient(server.port(), own.authorityFile)->Get(kExamsPath, kWithKey);
        if (accepted) {
            ASSERT_TRUE(result) << httplib::to_string(result.error());
            EXPECT_EQ(result->status, 200);
        } else {
            EXPECT_FALSE(result);
            EXPECT_EQ(result.error(), httplib::Error::SSLServerVerification);
        }
    }
}

}  // namespace

/*
 * Checks the API classes that fetch whole tables from a test school server. Each test starts a
 * SchoolServer and either fills its tables or replaces an endpoint's answer with a canned response
 * or fault. It then awaits a fetch and inspects the records or the failure's text form. The cases
 * fix which answers fail and with what message prefix, how fields convert, how a body's charset is
 * chosen, and how timeout, trust, size limit and API key show in the failure.
 */
#include "data/api/exam_items_api.h"
#include "data/api/exams_api.h"
#include "data/api/users_api.h"
#include "platform/exception.h"
#include "support/coroutine_runner.h"
#include "support/school_server.h"

#include <gtest/gtest.h>

using marevo::demo::CannedResponse;
using marevo::demo::EndpointFault;
using test_support::await;
using test_support::failureOf;

namespace {

const std::string examsPath = "//apis/api_exams/get_all";
const std::string itemsPath = "//apis/api_exam_items/get_all";

TEST(ApiClient, FetchesAWholeTableInTheServersOrder) {
    test_support::SchoolServer server;
    // The id comes as a number, as a numeric string and not at all; the fetch yields 9, 3 and 0 in
    // the order sent, not sorted by id.
    server->setTable("exams", Json::array({{{"id", 9}, {"term", "B"}}, {{"id", "3"}, {"term", "A"}}, {{"term", "no id"}}}));
    const auto exams = await(ExamsApi().fetchExams());
    ASSERT_EQ(exams.size(), 3u);
    EXPECT_EQ(exams[0].id, 9);
    EXPECT_EQ(exams[1].id, 3);
    EXPECT_EQ(exams[2].id, 0) << "an exam without id is kept with id 0";

    // An empty array is a successful fetch with no exams, not a failure.
    server->setTable("exams", Json::array());
    EXPECT_TRUE(await(ExamsApi().fetchExams()).empty());
}

TEST(ApiClient, EveryBadAnswerFailsTheWholeFetchWithItsOwnMessage) {
    test_support::SchoolServer server;
    struct Case {
        const char *name;
        CannedResponse response;
        std::string expected;  // the start of the failure's text form
    };
    // Any status other than 200 fails with the same generic message whatever the body; a 200 body
    // that parses but has the wrong shape gives a TypeError, and one that does not parse gives a
    // FormatException.
    const Case cases[] = {
        {"201", {201, "[]", "application/json"}, "Exception: Failed to fetch exams"},
        {"204", {204, "", "application/json"}, "Exception: Failed to fetch exams"},
        {"404", {404, "[]", "application/json"}, "Exception: Failed to fetch exams"},
        {"500", {500, "oops", "text/plain"}, "Exception: Failed to fetch exams"},
        {"an object wrapping the list", {200, R"({"data":[]})", "application/json; charset=utf-8"}, "TypeError: "},
        {"a null element", {200, R"([{"id":1},null])", "application/json; charset=utf-8"}, "TypeError: "},
        {"a number element", {200, R"([1])", "application/json; charset=utf-8"}, "TypeError: "},
        {"not JSON", {200, R"([{"id":1},)", "application/json; charset=utf-8"}, "FormatException: "},
        {"malformed UTF-8", {200, "[{\"term\":\"\xC3\x28\"}]", "application/json; charset=UTF-8"}, "FormatException: Invalid UTF-8"},
        {"a term given as a number", {200, R"([{"id":1,"term":5}])", "application/json"}, "TypeError: "},
        // Records are converted while the body is read; a later fault of the body still decides.
        {"a bad record, then broken JSON", {200, R"([{"id":1,"term":5},{"id":2})", "application/json"}, "FormatException: "},
        {"a bad record, then a null", {200, R"([{"id":1,"term":5},null])", "application/json"}, "TypeError: expected a record, got null"},
        {"a list element", {200, R"([{"id":1},[{"id":2}]])", "application/json"}, "TypeError: expected a record, got array"},
        {"nested too deeply", {200, std::string(1000, '[') + std::string(1000, ']'), "application/json"}, "FormatException: "},
    };
    // Each case sets the exams endpoint's answer anew on the one server before fetching.
    for (const Case &c : cases) {
        server->setFault(examsPath, EndpointFault::answering(c.response));
        const std::string failure = failureOf(ExamsApi().fetchExams());
        EXPECT_TRUE(failure.starts_with(c.expected)) << c.name << ": " << failure;
    }
}

// Unlike an exam, whose missing id becomes 0, an exam item without id makes the whole fetch throw
// FormatError, though its first record is fine.
TEST(ApiClient, AnExamItemWithoutIdFailsTheFetch) {
    test_support::SchoolServer server;
    server->setTable("exam_items", Json::array({{{"id", 1}, {"exam_id", 1}}, {{"exam_id", 1}}}));
    EXPECT_THROW(await(ExamItemsApi().fetchExamItems()), FormatError);
}

// JSON is UTF-8 by its standard and servers mostly send the media type alone; a
// server that does send Latin-1 without saying so is still read as before.
TEST(ApiClient, AJsonBodyWithoutCharsetIsUtf8WhenItsBytesAreAndLatin1Otherwise) {
    test_support::SchoolServer server;
    struct Case {
        const char *name;
        std::string term;  // as sent
        const char *contentType;
        std::string read;
    };
    // The last case shows a text/plain body read byte by byte as Latin-1: the two UTF-8 bytes of ü
    // become Ã and ¼.
    const Case cases[] = {
        {"UTF-8 as JSON", "Mathématiques — 数学", "application/json", "Mathématiques — 数学"},
        {"UTF-8 as a JSON media type of its own", "Prüfung", "application/vnd.school+json", "Prüfung"},
        {"Latin-1 as JSON", "Pr\xFC" "fung", "application/json", "Prüfung"},
        {"UTF-8 as text", "Prüfung", "text/plain", "Pr\u00c3\u00bcfung"},
    };
    for (const Case &c : cases) {
        // The term is spliced into the JSON text as raw bytes, so the Latin-1 case sends a single
        // 0xFC byte that is not valid UTF-8.
        server->setFault(examsPath, EndpointFault::answering({200, R"([{"id":1,"term":")" + c.term + R"("}])", c.contentType}));
        EXPECT_EQ(await(ExamsApi().fetchExams()).at(0).term, c.read) << c.name;
    }

    server->setFault(examsPath, EndpointFault::answering({200, "[{\"id\":1,\"term\":\"Pr\xFC" "fung\"}]", "application/json; charset=windows-1250"}));
    EXPECT_EQ(await(ExamsApi().fetchExams()).at(0).term, "Prüfung") << "an unknown charset is read as Latin-1 too";
}

TEST(ApiClient, TransportFailuresComeBackAsTheyAre) {
    test_support::SchoolServer server;
    server->setFault(examsPath, EndpointFault::unanswered());
    Settings slow = server.settings();
    // With the endpoint never answering, the fetch gives up after 300 ms and the HttpException
    // names the host and the limit.
    slow.requestTimeoutMs = 300;
    server.useSettings(slow);
    EXPECT_TRUE(failureOf(ExamsApi().fetchExams()).starts_with("HttpException: no answer from localhost within 300 ms"));
    server->clearFaults();

    Settings untrusted = server.settings();
    // Without the CA file the server's certificate is not trusted, and the TLS failure comes back
    // as an HttpException whose text mentions SSL.
    untrusted.caFile.clear();
    server.useSettings(untrusted);
    const std::string tls = failureOf(ExamsApi().fetchExams());
    EXPECT_TRUE(tls.starts_with("HttpException: ")) << tls;
    EXPECT_NE(tls.find("SSL"), std::string::npos) << tls;

    Settings small = server.settings();
    small.maxResponseMb = 1;
    server.useSettings(small);
    // A maxResponseMb of 1 is a limit of 1 × 1024 × 1024 = 1048576 bytes; a body of 2 MiB plus two
    // brackets exceeds it.
    server->setFault(examsPath, EndpointFault::answering({200, "[" + std::string(2 * 1024 * 1024, ' ') + "]", "application/json"}));
    EXPECT_EQ(failureOf(ExamsApi().fetchExams()), "HttpException: the answer is larger than 1048576 bytes");
    server->clearFaults();

    Settings wrongKey = server.settings();
    wrongKey.apiKey = "not-the-key!";
    server.useSettings(wrongKey);
    EXPECT_EQ(failureOf(ExamsApi().fetchExams()), "Exception: Failed to fetch exams") << "401 is a status like any other";
}

}  // namespace

// Every way a school server can answer badly, played by the real demo server
// against a full synchronisation that has already succeeded once: the dialog
// ends with a message that says what went wrong, and no table changes. The few
// answers taken by design say what they store.
#include "blocs/api/api_bloc.h"
#include "certificate_factory.h"
#include "data/database/database_helper.h"
#include "server_certificates.h"
#include "support/coroutine_runner.h"
#include "support/school_server.h"
#include "support/temp_workdir.h"
#include "widgets/database_syncing_dialog.h"
#include "widgets/widget_finders.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>

using marevo::demo::CannedResponse;
using marevo::demo::CutOffResponse;
using marevo::demo::EndpointFault;
using test_support::await;

namespace {

using Clock = std::chrono::system_clock;
using std::chrono::hours;

constexpr const char *usersPath = "//apis/api_users/get_all";
constexpr const char *studentsPath = "//apis/api_students/get_all";
constexpr const char *examsPath = "//apis/api_exams/get_all";
constexpr const char *itemsPath = "//apis/api_exam_items/get_all";
constexpr const char *utf8Json = "application/json; charset=utf-8";
constexpr int mib = 1024 * 1024;
// Long enough for every answered request of a synchronisation on a busy machine.
constexpr int shortTimeoutMs = 1000;

constexpr const char *syncFailed = "Failed to sync from the api: Exception: ";

// What answers at the base address instead of the school's server, which stays
// the connectivity host: a port that takes connections and never speaks, or a
// TLS server whose certificate the app must refuse.
enum class Impostor { none, silent, untrustedAuthority, selfSigned, expired, notYetValid, wrongHost };

// An answer the app takes as it comes adds one row to one table.
struct TakenRow {
    std::string table;
    std::int64_t id;
    std::string column;
    Json value;
};

struct BadAnswer {
    std::string name;
    std::string path;  // the endpoint that misbehaves
    EndpointFault fault;
    std::string shown;  // the syncing dialog's text at the end
    Impostor impostor = Impostor::none;
    int timeoutMs = 5000;
    int maxResponseMb = 256;
    std::optional<TakenRow> taken = std::nullopt;
};

void PrintTo(const BadAnswer &c, std::ostream *os) { *os << c.name; }

EndpointFault answering(std::string body, std::string contentType = utf8Json) {
    return EndpointFault::answering(CannedResponse{200, std::move(body), std::move(contentType)});
}

// Records the first synchronisation did not store (ids 900 on) lead the bodies, so
// that a table written in part shows.
const std::string newItem = R"({"id":900,"exam_id":1,"description":"Quelle est la capitale du Pérou ?\nJustifiez.","points":5})";
const std::string newStudent = R"({"id":900,"user_id":1,"first_name":"Zoë"})";

std::string itemsWith(const std::string &object) { return "[" + newItem + "," + object + "]"; }

// A whole body of exactly `size` bytes: an empty list padded with spaces.
std::string paddedEmptyList(std::size_t size) { return "[" + std::string(size - 2, ' ') + "]"; }

const std::string itemsBody =
    itemsWith(R"({"id":901,"exam_id":1,"description":"Nennen Sie drei Ursachen.\nBegründen Sie.","points":5})");

std::vector<BadAnswer> badAnswers() {
    const std::string users = std::string(syncFailed) + "Failed to fetch users: ";
    const std::string students = std::string(syncFailed) + "Failed to fetch students: ";
    const std::string exams = std::string(syncFailed) + "Failed to fetch exams: ";
    const std::string items = std::string(syncFailed) + "Failed to fetch exam items: ";
    const std::string tooLarge = items + "HttpException: the answer is larger than 1048576 bytes";
    const std::string cutShort = items + "HttpException: the connection closed before the whole answer arrived";
    const std::string handshake = users + "HttpException: SSL handshake failed: ";
    const std::string noAnswer = "HttpException: no answer from localhost within " + std::to_string(shortTimeoutMs) + " ms";
    return {
        // Bodies.
        {"EmptyBody", usersPath, answering(""),
         users + "FormatException: parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"TruncatedInsideAQuestion", itemsPath, answering(itemsBody.substr(0, itemsBody.find("capitale"))),
         items + "FormatException: parse error at line 1, column 53: syntax error while parsing value - invalid string: missing closing quote"},
        {"HundredThousandLevelsDeep", itemsPath, answering(std::string(100'000, '[') + std::string(100'000, ']')),
         items + "FormatException: the body is nested too deeply"},
        {"NotUtf8UnderAUtf8ContentType", itemsPath, answering(itemsWith("{\"id\":902,\"description\":\"Pr\xFC" "fung\"}")),
         items + "FormatException: Invalid UTF-8 byte (at offset 125)"},
        {"RequiredNumberJustBeyond64Bits", itemsPath, answering(itemsWith(R"({"id":9223372036854775808})")),
         items + "FormatException: 'id' is not an integer: 9223372036854775808"},
        {"RequiredNumberBeyondAnyIntegerType", itemsPath, answering(itemsWith(R"({"id":-99999999999999999999})")),
         items + "FormatException: 'id' is not an integer: -1e+20"},
        {"NumberBeyondADouble", itemsPath, answering(itemsWith(R"({"id":1e400})")),
         items + "FormatException: number overflow while parsing a value"},
        {"RequiredNumberGivenAsWord", studentsPath, answering("[" + newStudent + R"(,{"id":"seven","user_id":2}])"),
         students + "FormatException: 'id' is not an integer: \"seven\""},
        // The message names the start of an overlong value, not a megabyte of it.
        {"RequiredNumberGivenAsAMegabyteWord", studentsPath,
         answering("[" + newStudent + R"(,{"id":")" + std::string(mib, 'x') + R"(","user_id":2}])"),
         students + "FormatException: 'id' is not an integer: \"" + std::string(39, 'x') + "..."},
        {"RequiredNumberNull", studentsPath, answering("[" + newStudent + R"(,{"id":901,"user_id":null}])"),
         students + "FormatException: 'user_id' is null"},
        {"TextGivenAsNumber", itemsPath, answering(itemsWith(R"({"id":902,"description":42})")),
         items + "TypeError: 'description' must be text or null, got number"},
        {"OptionalNumberBeyond64BitsIsLeftOut", itemsPath, answering(R"([{"id":900,"exam_id":1,"points":99999999999999999999}])"),
         "Synced", Impostor::none, 5000, 256, TakenRow{"exam_items", 900, "points", nullptr}},
        {"DuplicateKeysKeepTheLastValue", itemsPath, answering(R"([{"id":900,"exam_id":1,"description":"first","description":"last"}])"),
         "Synced", Impostor::none, 5000, 256, TakenRow{"exam_items", 900, "description", "last"}},

        // Size: the limit is a setting, so a 1 MiB limit shows what 256 MiB does.
        {"BodyOfExactlyTheLimitIsTaken", itemsPath, answering(paddedEmptyList(mib)), "Synced", Impostor::none, 5000, 1},
        {"AnnouncedBodyOneByteOverTheLimit", itemsPath, answering(paddedEmptyList(mib + 1)), tooLarge, Impostor::none, 5000, 1},
        {"UnannouncedBodyOverTheLimit", itemsPath,
         EndpointFault::cutOffAfter({.sent = paddedEmptyList(mib + 1024)}), tooLarge, Impostor::none, 5000, 1},
        // 0x100001 is one byte over 1 MiB.
        {"ChunkOverTheLimit", itemsPath,
         EndpointFault::cutOffAfter({.sent = "100001\r\n[", .chunked = true, .end = CutOffResponse::End::hold}), tooLarge,
         Impostor::none, 5000, 1},
        // A size line that never ends is refused once it is longer than any could be.
        {"ChunkSizeLineWithoutEnd", itemsPath,
         EndpointFault::cutOffAfter({.sent = std::string(100 * 1024, 'f'), .chunked = true, .end = CutOffResponse::End::hold}),
         items + "HttpException: a bad chunk in the answer"},

        // Connections.
        {"RequestNeverAnswered", examsPath, EndpointFault::unanswered(),
         exams + noAnswer, Impostor::none, shortTimeoutMs},
        {"ResetInTheMiddleOfTheBody", itemsPath,
         EndpointFault::cutOffAfter({.sent = itemsBody.substr(0, 60), .announcedLength = itemsBody.size(),
                                     .end = CutOffResponse::End::reset}),
         cutShort},
        {"ClosedBeforeTheAnnouncedLength", itemsPath,
         EndpointFault::cutOffAfter({.sent = itemsBody.substr(0, 60), .announcedLength = itemsBody.size()}), cutShort},
        {"AnnouncedLengthNeverComes", itemsPath,
         EndpointFault::cutOffAfter({.sent = itemsBody.substr(0, 60), .announcedLength = itemsBody.size(),
                                     .end = CutOffResponse::End::hold}),
         items + noAnswer, Impostor::none, shortTimeoutMs},
        // Without a length only the close ends the body, so a reset looks like the
        // end; the cut JSON is what gives it away.
        {"ResetInAnUnannouncedBody", itemsPath,
         EndpointFault::cutOffAfter({.sent = itemsBody.substr(0, 60), .end = CutOffResponse::End::reset}),
         items + "FormatException: parse error at line 1, column 61: syntax error while parsing value - invalid string: missing closing quote"},
        {"ConnectionTakenButNeverSpokenTo", "", {}, users + noAnswer, Impostor::silent, shortTimeoutMs},

        // Certificates.
        {"CertificateFromAnUntrustedAuthority", "", {},
         handshake + "The issuer certificate of a locally looked up certificate could not be found; No certificates could be verified",
         Impostor::untrustedAuthority},
        {"SelfSignedCertificate", "", {}, handshake + "The certificate is self-signed, and untrusted", Impostor::selfSigned},
        {"ExpiredCertificate", "", {}, handshake + "The certificate has expired", Impostor::expired},
        {"CertificateNotYetValid", "", {}, handshake + "The certificate is not yet valid", Impostor::notYetValid},
        {"CertificateForAnotherHost", "", {},
         handshake + "The host name did not match any of the valid hosts for this certificate", Impostor::wrongHost},
    };
}

// A port that completes TCP connections (the kernel does) and never reads or writes.
class SilentListener {
public:
    SilentListener() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket_, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(socket_, 4) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            ::close(socket_);
            throw std::runtime_error("cannot listen on a loopback port");
        }
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(socket_); }
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;
    int port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

using Snapshot = std::map<std::string, std::vector<Json>>;

// One server and one database serve every case: each compares the tables before and
// after its own synchronisation.
class BadServerAnswer : public ::testing::TestWithParam<BadAnswer> {
protected:
    static void SetUpTestSuite() {
        school = new test_support::SchoolServer;
        workdir = new test_support::TempWorkdir;
        filled = false;
    }
    static void TearDownTestSuite() {
        delete workdir;
        delete school;
    }

    // The first synchronisation fills every table, so that a failed one has something to lose.
    void SetUp() override {
        if (filled) return;
        ASSERT_EQ(synchronise(), "Synced");
        ASSERT_EQ((*school)->requestsWithApiKey(), 9) << "one keyed request per table";
        filled = true;
    }

    // The trusted authority never changes, so settings are swapped without reloading it.
    void TearDown() override {
        (*school)->clearFaults();
        Settings::setCurrent(school->settings());
    }

    // Runs one synchronisation with the syncing dialog open and returns what it shows at the end.
    QString synchronise() {
        auto bloc = std::make_shared<ApiBloc>();
        DatabaseSyncingDialog dialog(bloc);
        dialog.show();
        bloc->add(SyncApiToLocalEvent{});
        EXPECT_TRUE(test_support::waitUntil(
            [&] {
                return std::holds_alternative<SyncedApiToLocalState>(bloc->state()) ||
                       std::holds_alternative<SyncApiToLocalFailedState>(bloc->state());
            },
            60000));
        EXPECT_EQ(widget_finders::buttonTexts(&dialog), QStringList{"Close"});
        const auto *status = dialog.findChild<QLabel *>("syncStatus");
        return status ? status->text() : QString("no status shown");
    }

    // Every table of the database, rows in a fixed order whatever their insertion order.
    Snapshot snapshot() {
        auto db = await(DatabaseHelper::instance().database());
        Snapshot tables;
        for (const Json &table :
             await(db->query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))) {
            const std::string name = table["name"];
            std::vector<Json> rows = await(db->query("SELECT * FROM " + name));
            std::sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) { return a.dump() < b.dump(); });
            tables[name] = std::move(rows);
        }
        return tables;
    }

    // Points the app at what the case puts in place of the school's server.
    void stageImpostor(Impostor impostor, Settings &settings) {
        if (impostor == Impostor::none) return;
        if (impostor == Impostor::silent) {
            silent_.emplace();
            settings.baseUrl = "https://localhost:" + std::to_string(silent_->port());
            return;
        }
        impostor_ = std::make_unique<marevo::demo::DemoServer>(marevo::demo::DemoServerOptions{
            .dataDir = impostorDir_.filePath("server").toStdString(), .serverCertificate = certificateFor(impostor)});
        impostor_->start();
        settings.baseUrl = impostor_->baseUrl();
    }

    marevo::demo::TlsCredential certificateFor(Impostor impostor) {
        using marevo::demo::issueCertificate;
        using marevo::demo::localhostCertificateProfile;
        const auto now = Clock::now();
        // The authority the app trusts: only the one fault of the case is wrong.
        const auto trusted = marevo::demo::loadOrCreateServerCertificates((*school)->caFile().parent_path()).authority;
        switch (impostor) {
        case Impostor::untrustedAuthority: {
            const auto stranger = issueCertificate(
                {.commonName = "Another School CA", .notBefore = now - hours(1), .notAfter = now + hours(24), .authority = true},
                nullptr);
            return issueCertificate(localhostCertificateProfile(now - hours(1), now + hours(24)), &stranger);
        }
        case Impostor::selfSigned:
            return issueCertificate(localhostCertificateProfile(now - hours(1), now + hours(24)), nullptr);
        case Impostor::expired:
            return issueCertificate(localhostCertificateProfile(now - hours(48), now - hours(24)), &trusted);
        case Impostor::notYetValid:
            return issueCertificate(localhostCertificateProfile(now + hours(24), now + hours(48)), &trusted);
        case Impostor::wrongHost:
            return issueCertificate({.commonName = "exams.other-school.example",
                                     .hostNames = {"exams.other-school.example"},
                                     .notBefore = now - hours(1),
                                     .notAfter = now + hours(24)},
                                    &trusted);
        default:
            throw std::logic_error("no certificate for this impostor");
        }
    }

    static inline test_support::SchoolServer *school = nullptr;
    static inline test_support::TempWorkdir *workdir = nullptr;
    static inline bool filled = false;
    QTemporaryDir impostorDir_;
    std::unique_ptr<marevo::demo::DemoServer> impostor_;
    std::optional<SilentListener> silent_;
};

TEST_P(BadServerAnswer, ShowsWhatWentWrongAndChangesNoTable) {
    const BadAnswer &bad = GetParam();
    Settings settings = school->settings();
    settings.requestTimeoutMs = bad.timeoutMs;
    settings.maxResponseMb = bad.maxResponseMb;
    stageImpostor(bad.impostor, settings);
    Settings::setCurrent(settings);
    if (!bad.path.empty()) (*school)->setFault(bad.path, bad.fault);
    Snapshot before = snapshot();

    EXPECT_EQ(synchronise().toStdString(), bad.shown);

    Snapshot after = snapshot();
    if (bad.taken) {
        // An earlier case may have stored the same row: compare the tables without it.
        const auto isTaken = [&](const Json &row) { return row["id"] == bad.taken->id; };
        auto &rows = after[bad.taken->table];
        const auto added = std::find_if(rows.begin(), rows.end(), isTaken);
        ASSERT_NE(added, rows.end()) << "the answer was taken, so its row is stored";
        EXPECT_EQ((*added)[bad.taken->column], bad.taken->value);
        rows.erase(added);
        std::erase_if(before[bad.taken->table], isTaken);
    }
    EXPECT_EQ(after, before) << "no table changes, nothing is lost";
    if (impostor_) EXPECT_EQ(impostor_->requestsWithApiKey(), 0) << "the API key never reaches a refused server";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadServerAnswer, ::testing::ValuesIn(badAnswers()),
                         [](const ::testing::TestParamInfo<BadAnswer> &info) { return info.param.name; });

}  // namespace

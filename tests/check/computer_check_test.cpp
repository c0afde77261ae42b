// `marevo --check` run as IT would run it on a computer before exam day: the real
// binary, in a working directory of its own, against the demo school's server.
#include "reliability/local_fault_fixture.h"
#include "reliability/settings_file.h"
#include "support/school_server.h"
#include "support/tunnel_proxy.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The nine server tables the report counts; their number also sets how many proxy connections one
// run makes.
constexpr const char *tables[] = {"users",          "students",     "class_list_students",
                                  "class_list",     "exams",        "exam_items",
                                  "school_periods", "school_years", "student_credentials"};

struct CheckRun {
    // Stays -1 when the process did not exit normally, as when it crashed.
    int exitCode = -1;
    std::string output;
};

CheckRun runCheck(const QString &workdir, const QProcessEnvironment &environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workdir);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // its diagnostics, with the test's output
    // Only standard output is kept, as the report that lineOf searches.
    process.start(MAREVO_BINARY, {"--check"});
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString()};
}

// The report's line for `item`: its name, then "ok", "FAIL" or "--", then the detail.
std::string lineOf(const std::string &output, const std::string &item) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // rfind at position 0 is a starts-with test; the two leading spaces and the space after
        // the name stop "users" from matching a longer item that starts with it.
        if (line.rfind("  " + item + " ", 0) == 0) return line;
    }
    // Returned instead of an empty string so a failed find names the missing item in the message.
    return "no line for " + item;
}

class ComputerCheck : public ::testing::Test {
public:
    void SetUp() override {
        workdir_ = fs::path(dir_.path().toStdString());
        reliability::writeSettingsFile(workdir_, server_.settings());
        environment_ = QProcessEnvironment::systemEnvironment();
        // Proxy variables from the machine are removed, so the check connects directly unless a
        // test sets https_proxy itself.
        for (const char *name : {"https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"}) environment_.remove(name);
    }

    CheckRun check() { return runCheck(dir_.path(), environment_); }

    QTemporaryDir dir_;
    fs::path workdir_;
    test_support::SchoolServer server_;
    QProcessEnvironment environment_;
};

// Ready: every table's rows are counted as the server holds them, and the check leaves
// the working directory as it found it, database included.
TEST_F(ComputerCheck, AReadyComputerShowsEveryTableAndChangesNothing) {
    // A database folder at 0700 and a file at 0600 stand as an earlier start would leave them; the
    // file's text is not a database, so any write to it would change the snapshot.
    fs::create_directory(workdir_ / "databases");
    fs::permissions(workdir_ / "databases", fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(workdir_ / "databases" / "marevo.db") << "a database as an earlier start left it";
    fs::permissions(workdir_ / "databases" / "marevo.db", fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    // Snapshot of the directory's files, compared after the run.
    const auto before = reliability::filesUnder(dir_.path());

    const CheckRun run = check();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char *table : tables) {
        const auto rows = server_->table(table).size();
        // Every status is padded to six characters ("ok    ", "FAIL  ", "--    "); a table with 1
        // row must show " ok    1 row", one with 3 rows " ok    3 rows".
        const std::string counted = " ok    " + std::to_string(rows) + (rows == 1 ? " row" : " rows");
        EXPECT_NE(lineOf(run.output, table).find(counted), std::string::npos) << lineOf(run.output, table);
    }
    EXPECT_NE(lineOf(run.output, "database folder").find("ok    " + (workdir_ / "databases").string() +
                                                          ": writable, private (0700)"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\nReady: this computer can take exams.\n"), std::string::npos) << run.output;
    // The API key from the settings must appear nowhere in the report.
    EXPECT_EQ(run.output.find(server_.settings().apiKey), std::string::npos) << "the API key was printed";
    EXPECT_TRUE(reliability::filesUnder(dir_.path()) == before) << "the check changed a file";
}

// Each thing that keeps a computer from an exam fails the check with what Marevo
// itself would show, and the checks that depend on it are not made.
TEST_F(ComputerCheck, EachProblemIsNamedWithWhatMarevoWouldShow) {
    const std::string server = "localhost:" + std::to_string(server_->port());
    struct Case {
        const char *name;
        std::function<void(ComputerCheck &)> arrange;
        const char *item;               // the line that fails
        std::vector<std::string> says;  // each found in the report, in this order
    };
    // Each case breaks one thing; its item's line must say FAIL, and the `says` texts must follow
    // in order, often ending with a later check marked "--" as not made.
    const Case cases[] = {
        {"wrong API key",
         [](ComputerCheck &t) {
             Settings settings = t.server_.settings();
             settings.apiKey = "not-the-key";
             reliability::writeSettingsFile(t.workdir_, settings);
         },
         "users",
         {"FAIL  Marevo shows: Failed to sync from the api: Exception: Failed to fetch users: Exception: Failed to "
          "fetch users",
          "  students             --    an earlier check failed"}},
        {"untrusted certificate",
         [](ComputerCheck &t) {
             Settings settings = t.server_.settings();
             // Without the CA file the test server's certificate is not trusted, so the TLS
             // handshake fails at connectivity.
             settings.caFile.clear();
             reliability::writeSettingsFile(t.workdir_, settings);
         },
         "connectivity",
         {"FAIL  HttpException: SSL handshake failed",
          "Marevo shows: Failed to sync from the api: Exception: No Internet Connection.\n",
          "  users                --    an earlier check failed"}},
        {"settings that cannot be used",
         [](ComputerCheck &t) { std::ofstream(t.workdir_ / "marevo.ini") << "[server]\nbase_url=http://x\n"; },
         "settings",
         {"FAIL  marevo.ini: [server] base_url must be an https:// address",
          "marevo.ini: [server] api_key is missing", "  connectivity         --    the settings cannot be read"}},
        {"database folder open to other accounts",
         [](ComputerCheck &t) {
             fs::create_directory(t.workdir_ / "databases");
             // Mode 0755 opens the folder to other accounts; the report must name that mode and
             // the 0700 it needs.
             fs::permissions(t.workdir_ / "databases", fs::perms::owner_all | fs::perms::group_read |
                                                           fs::perms::group_exec | fs::perms::others_read |
                                                           fs::perms::others_exec,
                             fs::perm_options::replace);
         },
         "database folder", {"is open to other accounts (0755); it must be 0700"}},
        // Last: the server stays down.
        {"server down", [](ComputerCheck &t) { t.server_->stop(); }, "connectivity",
         {"FAIL  HttpException: Connection refused",
          "Marevo shows: Failed to sync from the api: Exception: No Internet Connection.\n"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Each case gets a fresh directory: swap moves the previous one into `dir`, which removes
        // it at the end of the iteration, and the settings are rewritten before the case arranges
        // its fault.
        dir_.swap(dir);
        workdir_ = fs::path(dir_.path().toStdString());
        reliability::writeSettingsFile(workdir_, server_.settings());
        c.arrange(*this);

        const CheckRun run = check();
        // A failed check exits with 1, a ready one with 0.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(lineOf(run.output, c.item).find("FAIL"), std::string::npos) << run.output;
        // `from` moves to each match, so the texts must appear in order; a text not found leaves
        // it in place and the rest are still searched for.
        std::size_t from = 0;
        for (const std::string &text : c.says) {
            const auto at = run.output.find(text, from);
            EXPECT_NE(at, std::string::npos) << "\"" << text << "\" not found in:\n" << run.output;
            if (at != std::string::npos) from = at;
        }
        // Every failing run must end with the "Not ready" verdict.
        EXPECT_NE(run.output.find("\nNot ready: "), std::string::npos) << run.output;
    }
}

// A database folder on a file system that cannot be written (as on a read-only mount).
TEST_F(ComputerCheck, ADatabaseFolderThatCannotBeWrittenFails) {
    // Needs root; without it the test is skipped rather than failed.
    const auto mount = reliability::TmpfsMount::over(workdir_ / "databases", 64);
    if (!mount) GTEST_SKIP() << "mounting needs root";
    // Set to 0700 before the mount is made read-only, so the only fault left is that nothing can
    // be written.
    fs::permissions(workdir_ / "databases", fs::perms::owner_all, fs::perm_options::replace);
    ASSERT_TRUE(mount->makeReadOnly());

    const CheckRun run = check();
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(lineOf(run.output, "database folder").find("FAIL  " + (workdir_ / "databases").string() +
                                                         " cannot be written"),
              std::string::npos)
        << run.output;
}

// Behind the school's proxy: the check goes through it and says so; a proxy that
// refuses is named, on the check's line and in what Marevo would show.
TEST_F(ComputerCheck, AProxyOnTheWayIsUsedAndNamed) {
    test_support::TunnelProxy tunnel;
    // The check must go through the proxy given in https_proxy and say where the address came
    // from.
    environment_.insert("https_proxy", QString::fromStdString(tunnel.address()));
    CheckRun run = check();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string route = "ok    127.0.0.1:" + std::to_string(tunnel.port()) + " (from https_proxy)";
    EXPECT_NE(lineOf(run.output, "proxy").find(route), std::string::npos) << run.output;
    // One tunnel for the connectivity check plus one per table: 1 + 9 = 10.
    EXPECT_EQ(tunnel.connectTargets().size(), 1u + std::size(tables)) << "the connectivity check and nine tables";

    // A proxy that refuses each tunnel; the refusal must appear on the connectivity line.
    test_support::TunnelProxy refusing(test_support::TunnelProxy::Mode::refuse);
    environment_.insert("https_proxy", QString::fromStdString(refusing.address()));
    run = check();
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::string refusal = "the proxy 127.0.0.1:" + std::to_string(refusing.port()) +
                                " refused the connection to localhost:" + std::to_string(server_->port());
    EXPECT_NE(lineOf(run.output, "connectivity").find("FAIL  HttpException: " + refusal), std::string::npos)
        << run.output;
    // substr(1) drops the refusal's first letter so it reads after "T": "the proxy …" becomes "The
    // proxy …", a sentence following "No Internet Connection.".
    EXPECT_NE(run.output.find("Marevo shows: Failed to sync from the api: Exception: No Internet Connection. T" +
                              refusal.substr(1) + "."),
              std::string::npos)
        << run.output;
}

}  // namespace

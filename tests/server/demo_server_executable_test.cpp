/*
 * Runs the built demo server binary as a child process and checks its behaviour from outside.
 * ServerProcess forks and execs the binary with stdout and stderr joined on one pipe. firstLine
 * polls that pipe against a deadline, so a silent child fails a test instead of hanging it, and
 * announcedPort pulls the port out of the startup line. The tests then read the written client
 * config and talk HTTPS through trustingClient, using the CA file the server leaves in its data
 * directory. They end the child with SIGINT or by waiting for it to exit, and they read the school
 * export fixture from the directory named by MAREVO_TEST_FIXTURES.
 */
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api_endpoints.h"
#include "server/https_test_client.h"

using namespace std::chrono_literals;

namespace {

// The demo server binary run as a child process, its standard output and
// error captured together.
class ServerProcess {
public:
    // In the child, both output streams go to the pipe's write end and the binary path becomes
    // argv[0]. _exit(127) runs only if execv returns, and it skips exit handlers inherited through
    // fork. The parent closes its copy of the write end so that read reports end of file once the
    // child's copies close; without that, the drain loop in exitCode would never end.
    explicit ServerProcess(std::vector<std::string> arguments) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            ::dup2(pipeEnds[1], STDERR_FILENO);
            ::close(pipeEnds[0]);
            arguments.insert(arguments.begin(), MAREVO_DEMO_SERVER_BINARY);
            std::vector<char *> argv;
            // execv needs mutable char pointers. The strings in arguments stay alive until execv
            // replaces the process image.
            for (auto &argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        output_ = pipeEnds[0];
    }
    // pid_ is positive only while the child has not been reaped. exitCode sets it to -1, so a
    // finished child is neither killed nor waited for a second time.
    ~ServerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(output_);
    }

    // Everything printed until the first line break, or "" on time-out.
    std::string firstLine(std::chrono::milliseconds timeout) {
        // Each pass recomputes the time left and polls for at most that long, then reads once. It
        // returns "" when the deadline has passed, when poll times out or fails, or at end of
        // file. For example, with a 30s time-out and 29.9s already spent, the last poll waits
        // 100ms.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (captured_.find('\n') == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{output_, POLLIN, 0};
            if (left <= 0ms || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0 || !readSome()) return "";
        }
        // Output after the first line break stays in captured_ for later checks.
        return captured_.substr(0, captured_.find('\n'));
    }

    // Sends SIGINT and returns the exit code; see exitCode().
    int interrupt() {
        ::kill(pid_, SIGINT);
        return exitCode();
    }

    // Waits for the process to end and returns its exit code, or -1 when a
    // signal ended it; the rest of its output joins captured().
    int exitCode() {
        // Reads to end of file before waitpid, so the child cannot block on a full pipe while the
        // parent waits for it.
        while (readSome()) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        // WEXITSTATUS is read only when the child exited normally. A signal ending it yields -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string &captured() const { return captured_; }

private:
    // Makes one blocking read of up to 1024 bytes. It returns false on end of file or on an error.
    bool readSome() {
        char buffer[1024];
        const ssize_t count = ::read(output_, buffer, sizeof buffer);
        if (count > 0) captured_.append(buffer, static_cast<std::size_t>(count));
        return count > 0;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::string captured_;
};

std::string readText(const std::filesystem::path &file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// The port of the server's "listening" line, or 0 when `line` is not that line.
int announcedPort(const std::string &line) {
    std::smatch match;
    // regex_match must cover the whole line, so any extra text or another host returns 0. For
    // example, a line ending in "localhost:40123" yields 40123.
    if (!std::regex_match(line, match, std::regex(R"(marevo-demo-server listening on https://localhost:(\d+))"))) {
        return 0;
    }
    return std::stoi(match[1]);
}

// A small school's nine table files, as a school would export them.
std::filesystem::path schoolExport() {
    // Needs MAREVO_TEST_FIXTURES to be set in the test environment.
    return std::filesystem::path(std::getenv("MAREVO_TEST_FIXTURES")) / "school_export";
}

TEST(DemoServerExecutable, AnnouncesItselfWritesTheClientConfigAndStopsOnInterrupt) {
    server_test::TemporaryDirectory directory;
    const std::string apiKey = "zq-secret-42";
    const auto configDir = directory.path() / "client";
    // Port 0 makes the server pick its own port, so the config must carry the announced port
    // rather than 0.
    ServerProcess process({"--port", "0", "--data-dir", (directory.path() / "data").string(), "--api-key", apiKey,
                           "--write-config", configDir.string(), "--fault", "//apis/api_users/get_all=503"});

    const std::string line = process.firstLine(30s);
    const int port = announcedPort(line);
    ASSERT_NE(port, 0) << "printed: " << process.captured();
    const std::string address = "localhost:" + std::to_string(port);

    const std::string config = readText(configDir / "marevo.ini");
    EXPECT_NE(config.find("base_url=https://" + address + "\n"), std::string::npos) << config;
    EXPECT_NE(config.find("api_key=" + apiKey + "\n"), std::string::npos) << config;
    EXPECT_NE(config.find("connectivity_host=" + address + "\n"), std::string::npos) << config;
    const auto caFile = directory.path() / "data" / "ca.pem";
    EXPECT_NE(config.find("ca_file=" + caFile.string() + "\n"), std::string::npos) << config;

    const auto client = server_test::trustingClient(port, caFile);
    const auto exams = client->Get("//apis/api_exams/get_all", {{"x-api-key", apiKey}});
    ASSERT_TRUE(exams) << httplib::to_string(exams.error());
    EXPECT_EQ(exams->status, 200);
    // The default key literal is refused once --api-key sets another key.
    const auto defaultKey = client->Get("//apis/api_exams/get_all", {{"x-api-key", "marevo-demo1"}});
    ASSERT_TRUE(defaultKey);
    EXPECT_EQ(defaultKey->status, 401);
    const auto users = client->Get("//apis/api_users/get_all", {{"x-api-key", apiKey}});
    ASSERT_TRUE(users);
    // The --fault given at start applies only to the users path; the exams request above still
    // answered 200.
    EXPECT_EQ(users->status, 503);

    EXPECT_EQ(process.interrupt(), 0);
    // The whole output must equal the single listening line, which shows the API key was never
    // printed.
    EXPECT_EQ(process.captured(), line + "\n") << "one line, and never the API key";
}

TEST(DemoServerExecutable, RefusesAnUnknownOptionWithoutStarting) {
    ServerProcess process({"--no-such-option"});
    EXPECT_NE(process.firstLine(10s).find("unknown option --no-such-option"), std::string::npos) << process.captured();
    // An unknown option makes the process print a message and exit with status 1 before it
    // listens.
    EXPECT_EQ(process.exitCode(), 1);
}

// With no --api-key the server takes the default key. Each table endpoint must return its fixture
// file reparsed with ordered_json, which keeps key order, and dumped compactly, so the file's
// whitespace is not compared.
TEST(DemoServerExecutable, ServesTheTablesOfAnExportDirectoryAsWritten) {
    server_test::TemporaryDirectory directory;
    ServerProcess process(
        {"--port", "0", "--data-dir", (directory.path() / "data").string(), "--tables", schoolExport().string()});
    const int port = announcedPort(process.firstLine(30s));
    ASSERT_NE(port, 0) << "printed: " << process.captured();

    const auto client = server_test::trustingClient(port, directory.path() / "data" / "ca.pem");
    for (const auto &endpoint : marevo::demo::kTableEndpoints) {
        SCOPED_TRACE(endpoint.table);
        const auto answer = client->Get(std::string(endpoint.path), {{"x-api-key", "marevo-demo1"}});
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, 200);
        const auto file = schoolExport() / (std::string(endpoint.table) + ".json");
        const auto written = nlohmann::ordered_json::parse(readText(file));
        EXPECT_EQ(answer->body, written.dump()) << "the same rows, keys in the same order, hashes untouched";
    }
}

TEST(DemoServerExecutable, RefusesABrokenTableFileWithoutStarting) {
    server_test::TemporaryDirectory directory;
    const auto tables = directory.path() / "export";
    std::filesystem::copy(schoolExport(), tables);
    // The third line of the replaced file is `  {"id": 62,}`. Its trailing comma makes the parser
    // stop at the closing brace, which is column 13, as checked below.
    std::ofstream(tables / "exam_items.json") << "[\n  {\"id\": 61},\n  {\"id\": 62,}\n]\n";

    ServerProcess process(
        {"--port", "0", "--data-dir", (directory.path() / "data").string(), "--tables", tables.string()});
    // Waited for with a time-out, so that a server that starts anyway fails the test rather than hangs it.
    ASSERT_EQ(process.firstLine(30s).find("listening"), std::string::npos) << process.captured();
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_NE(process.captured().find((tables / "exam_items.json").string() + ": line 3, column 13: "),
              std::string::npos)
        << process.captured();
    // The data directory must not exist afterwards, so the table files are read before any data or
    // certificates are set up.
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "data")) << "nothing is set up for a broken school";
}

}  // namespace

/*
 * Tests how parseCommandLine turns an argument list into a CommandLine, and how writeAppConfig
 * writes the client settings file. A local parse helper lets each test spell its arguments inline,
 * with no program name in front. The tests cover the defaults, the server options, fault options
 * for one path merged into a single EndpointFault, and bad input that throws
 * std::invalid_argument. They also check the exact text and the owner-only permissions of the
 * written config file.
 */
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app_config_writer.h"
#include "command_line.h"
#include "server/https_test_client.h"

using namespace marevo::demo;
using namespace std::chrono_literals;

namespace {

// Takes the vector by value so that a braced list converts directly. The first element is read as
// an option, not as a program name, which is why an empty list yields the defaults.
CommandLine parse(std::vector<const char *> arguments) { return parseCommandLine(arguments); }

TEST(CommandLine, WithoutOptionsServesTheDemoSchoolOnItsDefaults) {
    const CommandLine commandLine = parse({});
    EXPECT_EQ(commandLine.server.port, 8443);
    EXPECT_EQ(commandLine.server.dataDir, "demo-server-data");
    EXPECT_EQ(commandLine.server.apiKey, kDefaultApiKey);
    EXPECT_EQ(commandLine.server.apiKey.size(), 12u);
    // configDir stays unset unless --write-config is given.
    EXPECT_FALSE(commandLine.configDir);
    EXPECT_TRUE(commandLine.faults.empty());
}

TEST(CommandLine, ReadsServerOptions) {
    const CommandLine commandLine =
        parse({"--port", "0", "--data-dir", "/srv/demo", "--api-key", "abcdefghijkl", "--write-config", "/tmp/app"});
    // Port 0 is accepted. The executable tests pass it and then read the real port from the
    // server's announced line.
    EXPECT_EQ(commandLine.server.port, 0);
    EXPECT_EQ(commandLine.server.dataDir, "/srv/demo");
    EXPECT_EQ(commandLine.server.apiKey, "abcdefghijkl");
    EXPECT_EQ(commandLine.configDir, std::filesystem::path("/tmp/app"));
}

TEST(CommandLine, MergesFaultOptionsOfOnePath) {
    const CommandLine commandLine =
        parse({"--fault", "//apis/api_exams/get_all=503", "--delay", "//apis/api_exams/get_all=250", "--malformed",
               "//apis/api_users/get_all", "--hang", "//apis/api_exam_responses/add"});
    // Four options name three paths. The --fault and --delay for the exams path combine into one
    // entry, so the map holds 3.
    ASSERT_EQ(commandLine.faults.size(), 3u);

    const EndpointFault &exams = commandLine.faults.at("//apis/api_exams/get_all");
    ASSERT_TRUE(exams.response);
    EXPECT_EQ(exams.response->status, 503);
    EXPECT_EQ(exams.delay, 250ms);
    EXPECT_FALSE(exams.neverAnswer);

    const EndpointFault &users = commandLine.faults.at("//apis/api_users/get_all");
    ASSERT_TRUE(users.response);
    // --malformed takes no "=value". It yields a 200 answer whose body is not JSON; parse with
    // exceptions turned off returns a discarded value instead of throwing.
    EXPECT_EQ(users.response->status, 200);
    EXPECT_TRUE(nlohmann::json::parse(users.response->body, nullptr, false).is_discarded());

    EXPECT_TRUE(commandLine.faults.at("//apis/api_exam_responses/add").neverAnswer);
}

TEST(CommandLine, RefusesBadOptionsWithAMessage) {
    // Each case is refused for its own reason: a missing value, a port above 65535, a port with
    // non-digits, a fault without "=status", status 99, an empty path, a negative delay, and
    // --verbose whether or not a value follows.
    const std::vector<std::vector<const char *>> cases{
        {"--port"},
        {"--port", "70000"},
        {"--port", "84x3"},
        {"--fault", "//apis/api_exams/get_all"},
        {"--fault", "//apis/api_exams/get_all=99"},
        {"--fault", "=500"},
        {"--delay", "//apis/api_exams/get_all=-5"},
        {"--verbose", "yes"},
        {"--verbose"},
    };
    for (const auto &arguments : cases) {
        // Labels each failure with its first one or two arguments, guarding the cases that have
        // only one.
        SCOPED_TRACE(std::string(arguments[0]) + (arguments.size() > 1 ? std::string(" ") + arguments[1] : ""));
        EXPECT_THROW(parse(arguments), std::invalid_argument);
    }
}

TEST(AppConfigWriter, WritesTheClientSettingsReadableByTheOwnerOnly) {
    server_test::TemporaryDirectory directory;
    // The test does not create the client subdirectory, so writeAppConfig must create it. It
    // returns the path of the file it wrote.
    const auto file = writeAppConfig(directory.path() / "client", {.baseUrl = "https://localhost:9443",
                                                                   .apiKey = "abcdefghijkl",
                                                                   .connectivityHost = "localhost:9443",
                                                                   .caFile = "/srv/demo/ca.pem"});
    EXPECT_EQ(file, directory.path() / "client" / "marevo.ini");
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    // request_timeout_ms and bcrypt_cost are not in the input struct, so the writer adds them as
    // fixed values.
    EXPECT_EQ(text.str(),
              "[server]\n"
              "base_url=https://localhost:9443\n"
              "api_key=abcdefghijkl\n"
              "connectivity_host=localhost:9443\n"
              "ca_file=/srv/demo/ca.pem\n"
              "request_timeout_ms=15000\n"
              "\n[security]\n"
              "bcrypt_cost=10\n");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // Masking with 0777 drops the file-type bits so that only the permission bits are compared.
    // 0600 means the owner can read and write and nobody else has any access.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

}  // namespace

/*
 * Exercises loadTableFiles on a temporary directory that first holds an empty-array file for every
 * endpoint table and is then changed by each test. One group of tests checks that the loaded
 * tables keep each record's keys and values as written. Another checks that broken directories are
 * refused with a runtime_error whose message names each broken file's path and its fault, with the
 * line and column of syntax errors counted as an editor shows them.
 */
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api_endpoints.h"
#include "server/https_test_client.h"
#include "table_files.h"

using namespace marevo::demo;
using server_test::TemporaryDirectory;

namespace {

// The UTF-8 byte-order mark, three bytes.
constexpr const char *kByteOrderMark = "\xEF\xBB\xBF";

void writeFile(const std::filesystem::path &file, const std::string &bytes) {
    // Binary mode, so "\r\n" and the mark are written unchanged.
    std::ofstream(file, std::ios::binary) << bytes;
}

// A directory holding every table file, each with no records.
void writeEmptyTables(const std::filesystem::path &directory) {
    // Every table file exists and is valid, so a test breaks only the file it targets.
    for (const auto &endpoint : kTableEndpoints) writeFile(directory / (std::string(endpoint.table) + ".json"), "[]");
}

// The message loadTableFiles refuses `directory` with, or "" when it loads.
std::string refusal(const std::filesystem::path &directory) {
    // Only runtime_error is caught; any other exception leaves the test.
    try {
        loadTableFiles(directory);
        return "";
    } catch (const std::runtime_error &error) {
        return error.what();
    }
}

TEST(TableFiles, ServesEachFileAsWrittenKeysInOrderAfterAByteOrderMark) {
    TemporaryDirectory directory;
    writeEmptyTables(directory.path());
    const std::string users = R"([{"username":"isaether","id":201,"password":"$2b$10$abc","name":"Sæther"}])";
    // The mark and the CRLF lines around the array must be dropped, and dumping the table must
    // give back `users` exactly, with keys in file order and "Sæther" unchanged.
    writeFile(directory.path() / "users.json", kByteOrderMark + std::string("\r\n") + users + "\r\n");
    const std::string exams = R"([{"id":50,"exam_password":"bio-start-51"},{"id":51,"exam_password":null}])";
    writeFile(directory.path() / "exams.json", exams);

    const SchoolTables tables = loadTableFiles(directory.path());
    // One table per endpoint, including the tables whose files were left as empty arrays.
    ASSERT_EQ(tables.size(), kTableEndpoints.size());
    EXPECT_EQ(tables.at("users").dump(), users) << "keys keep their order, the password is not touched";
    EXPECT_EQ(tables.at("exams").dump(), exams);
    // An untouched file loads as an empty array.
    EXPECT_EQ(tables.at("student_credentials"), nlohmann::ordered_json::array());
}

TEST(TableFiles, RefusesABrokenFileNamingItAndWhereItIsBroken) {
    struct Case {
        const char *name;
        const char *table;
        std::optional<std::string> content;  // none: the file is missing
        std::string expected;                // after "<path>: "
    };
    const std::vector<Case> cases{
        {"missing", "school_years", std::nullopt, "is missing"},
        {"empty", "exams", "", "is empty"},
        {"only blank lines", "exams", "\n  \r\n", "is empty"},
        {"only a byte-order mark", "exams", kByteOrderMark, "is empty"},
        {"syntax error", "exam_items", "[\n  {\"id\": 1},\n  {\"id\": 2,}\n]", "line 3, column 12: "},
        // The end of the text lies just after its last character.
        {"cut off", "exam_items", "[\n  {\"id\": 1},\n  {\"id\": 2", "line 3, column 11: "},
        // The column counts characters: "Zoë" is three, though four bytes.
        {"syntax error after text", "students", "[{\"name\": \"Zoë\"} x]", "line 1, column 18: "},
        // The mark is not part of the text an editor shows.
        {"syntax error after a byte-order mark", "users", kByteOrderMark + std::string("[{\"id\": 1}, x]"),
         "line 1, column 13: "},
        {"an object", "class_list", "{\"id\": 1}", "is not a JSON array but a JSON object"},
        {"a number", "class_list", "42", "is not a JSON array but a JSON number"},
        {"element not an object", "users", "[{\"id\": 1}, {\"id\": 2}, {\"id\": 3}, 4]",
         "element 3 (counting from 0) is not an object but a JSON number"},
        {"nested array as element", "users", "[[{\"id\": 1}]]",
         "element 0 (counting from 0) is not an object but a JSON array"},
    };
    for (const auto &broken : cases) {
        SCOPED_TRACE(broken.name);
        // A fresh directory per case, so one case's damage does not reach the next.
        TemporaryDirectory directory;
        writeEmptyTables(directory.path());
        const auto file = directory.path() / (std::string(broken.table) + ".json");
        if (broken.content) {
            writeFile(file, *broken.content);
        } else {
            std::filesystem::remove(file);
        }
        const std::string message = refusal(directory.path());
        // A substring search, so the message may hold more text around "<path>: <expected>".
        EXPECT_NE(message.find(file.string() + ": " + broken.expected), std::string::npos) << message;
    }
}

TEST(TableFiles, NamesEveryBrokenFileInOneRefusal) {
    TemporaryDirectory directory;
    writeEmptyTables(directory.path());
    // Two files broken in different ways, checked in one refusal.
    std::filesystem::remove(directory.path() / "users.json");
    writeFile(directory.path() / "school_periods.json", "{}");

    const std::string message = refusal(directory.path());
    EXPECT_NE(message.find((directory.path() / "users.json").string() + ": is missing"), std::string::npos) << message;
    EXPECT_NE(message.find((directory.path() / "school_periods.json").string() + ": is not a JSON array"),
              std::string::npos)
        << message;
    // students.json is still valid, so it must not be named.
    EXPECT_EQ(message.find("students.json"), std::string::npos) << "only the broken files are named: " << message;
}

TEST(TableFiles, RefusesADirectoryThatIsNotThere) {
    TemporaryDirectory directory;
    const auto missing = directory.path() / "export";
    // For the directory itself the path is followed by a space, not by ": ".
    EXPECT_NE(refusal(missing).find(missing.string() + " is missing or not a directory"), std::string::npos);
}

}  // namespace

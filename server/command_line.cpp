/*
 * Turns the demo server's arguments into a CommandLine by reading options left to right; every
 * option except --help and -h takes the next argument as its value. Numbers are range-checked. The
 * four fault options collect per-path behaviour into result.faults, where several options for one
 * path combine into a single entry. An unknown option, a missing value or a bad number throws
 * std::invalid_argument through fail, and usageText gives the matching help.
 */
#include "command_line.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace marevo::demo {

namespace {

// Served by --malformed: cut off in the middle, as a broken proxy might.
constexpr const char *kTruncatedJson = R"([{"id": 1, "username": "stud)";

[[noreturn]] void fail(const std::string &message) { throw std::invalid_argument(message); }

// from_chars must consume the whole text, and the value must lie within low and high inclusive.
// For example, "80x" fails on the leftover x, "70000" with a high of 65535 fails the range, and an
// empty text or an overflowing one fails in from_chars.
int parseNumber(std::string_view text, int low, int high, std::string_view option) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        fail(std::string(option) + ": '" + std::string(text) + "' is not a number from " + std::to_string(low) +
             " to " + std::to_string(high));
    }
    return value;
}

// Only these names are accepted, and each of them takes a value.
bool takesValue(std::string_view option) {
    for (const char *known :
         {"--port", "--data-dir", "--api-key", "--write-config", "--tables", "--fault", "--delay", "--malformed",
          "--hang"}) {
        if (option == known) return true;
    }
    return false;
}

// Splits "PATH=VALUE" at the last '='.
std::pair<std::string, std::string_view> pathAndValue(std::string_view text, std::string_view option) {
    // Splitting at the last '=' lets a path contain '=': "//a?b=c=503" gives path "//a?b=c" and
    // value "503". A missing '=' fails, and so does an empty path, as in "=503".
    const auto equals = text.rfind('=');
    if (equals == std::string_view::npos || equals == 0) fail(std::string(option) + " needs PATH=VALUE");
    return {std::string(text.substr(0, equals)), text.substr(equals + 1)};
}

}  // namespace

CommandLine parseCommandLine(std::span<const char *const> arguments) {
    CommandLine result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        // Help can appear anywhere and parsing goes on, so later bad options still throw.
        if (option == "--help" || option == "-h") {
            result.showHelp = true;
            continue;
        }
        if (!takesValue(option)) fail("unknown option " + std::string(option));
        if (i + 1 >= arguments.size()) fail(std::string(option) + " needs a value");
        // The pre-increment consumes the value, so the next turn of the loop reads the next
        // option.
        const std::string_view value = arguments[++i];
        if (option == "--port") {
            result.server.port = parseNumber(value, 0, 65535, option);
        } else if (option == "--data-dir") {
            result.server.dataDir = value;
        } else if (option == "--api-key") {
            result.server.apiKey = value;
        } else if (option == "--write-config") {
            result.configDir = value;
        } else if (option == "--tables") {
            result.tablesDir = value;
        } else if (option == "--fault") {
            const auto [path, status] = pathAndValue(value, option);
            // --fault and --delay on the same path fill the same entry, each setting its own part
            // of it; a later --fault or --malformed on that path replaces the response.
            result.faults[path].response = CannedResponse{.status = parseNumber(status, 100, 599, option),
                                                          .body = "injected fault",
                                                          .contentType = "text/plain; charset=utf-8"};
        } else if (option == "--delay") {
            const auto [path, milliseconds] = pathAndValue(value, option);
            result.faults[path].delay = std::chrono::milliseconds(parseNumber(milliseconds, 0, 3'600'000, option));
        } else if (option == "--malformed") {
            // Here the value is the path itself and is taken whole, even if it contains '='.
            result.faults[std::string(value)].response =
                CannedResponse{.status = 200, .body = kTruncatedJson, .contentType = "application/json; charset=utf-8"};
        } else if (option == "--hang") {
            result.faults[std::string(value)].neverAnswer = true;
        }
    }
    return result;
}

std::string usageText() {
    return "usage: marevo-demo-server [options]\n"
           "  --port N               listen on 127.0.0.1:N (default 8443; 0 picks a free port)\n"
           "  --data-dir DIR         certificates and submissions.jsonl (default ./demo-server-data)\n"
           "  --api-key KEY          the x-api-key clients must send (default: the demo key)\n"
           "  --write-config DIR     write DIR/marevo.ini for the exam client\n"
           "  --tables DIR           serve the school's own tables instead of the sample school:\n"
           "                         DIR/<table>.json, each the JSON array of records the table's\n"
           "                         endpoint serves, for the tables users, students,\n"
           "                         class_list_students, class_list, exams, exam_items,\n"
           "                         school_periods, school_years and student_credentials\n"
           "  --fault PATH=STATUS    answer PATH with this status code\n"
           "  --delay PATH=MS        wait MS milliseconds before answering PATH\n"
           "  --malformed PATH       answer PATH with cut-off JSON\n"
           "  --hang PATH            accept requests for PATH and never answer\n"
           "PATH is the request path as sent, e.g. //apis/api_exams/get_all\n";
}

}  // namespace marevo::demo

/*
 * Loads a school's tables from one JSON file per published table and refuses the whole set if any
 * file is missing, unreadable or not an array of objects. loadTableFiles tries each file of
 * kTableEndpoints in turn and catches FileFault, so every broken file is reported in one
 * std::runtime_error instead of stopping at the first. For each file, readWhole reads it, a
 * leading byte-order mark is dropped, and parseRows checks its shape. positionIn and descriptionOf
 * turn the parser's byte offset into an editor's line and column.
 */
#include "table_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "api_endpoints.h"

namespace marevo::demo {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What is wrong with one file; collected so that all broken files are named at once.
struct FileFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string readWhole(const std::filesystem::path &file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // A missing file gets its own plain message; any other status failure keeps the system's
    // message.
    if (status.type() == std::filesystem::file_type::not_found) throw FileFault("is missing");
    if (error) throw FileFault("cannot be read: " + error.message());
    if (!std::filesystem::is_regular_file(status)) throw FileFault("is not a regular file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw FileFault(std::string("cannot be opened: ") + std::strerror(errno));
    // The file is read in binary mode, so line endings stay as written and positionIn counts the
    // real bytes.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the first `bytesBefore` bytes of `text` end, as an editor shows it:
// line and column from 1, the column counting UTF-8 characters rather than bytes.
std::string positionIn(std::string_view text, std::size_t bytesBefore) {
    // For the text "ab\ncé" with bytesBefore 6, the slice ends after é. The last newline is at
    // byte 2, so the line is 2. "cé" is 3 bytes but 2 characters, so the column is 3.
    const std::string_view before = text.substr(0, std::min(bytesBefore, text.size()));
    const auto lineStart = before.rfind('\n');
    const std::string_view lineBefore = lineStart == std::string_view::npos ? before : before.substr(lineStart + 1);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto column = 1 + std::count_if(lineBefore.begin(), lineBefore.end(), [](char byte) {
                            return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;  // not a continuation byte
                        });
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's description of a syntax error without its own position, whose
// column counts bytes.
std::string_view descriptionOf(const Json::parse_error &error) {
    const std::string_view message = error.what();
    const auto column = message.find("column ");
    // Drops everything up to the ": " that follows "column ", leaving only the parser's own
    // wording. A message without "column " is kept whole.
    const auto start = column == std::string_view::npos ? column : message.find(": ", column);
    return start == std::string_view::npos ? message : message.substr(start + 2);
}

Json parseRows(std::string_view text) {
    // Text that is only whitespace gets a message telling how to write an empty table, instead of
    // the parser's end-of-input error.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        throw FileFault("is empty; a table without records holds []");
    }
    Json rows;
    try {
        rows = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error &error) {
        // error.byte counts the bytes read up to and including the offending one.
        throw FileFault(positionIn(text, error.byte == 0 ? 0 : error.byte - 1) + ": " +
                        std::string(descriptionOf(error)));
    }
    if (!rows.is_array()) throw FileFault(std::string("is not a JSON array but a JSON ") + rows.type_name());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // Only the shape of each element is checked, not its keys. The index is reported counting
        // from 0.
        if (!rows[index].is_object()) {
            throw FileFault("element " + std::to_string(index) + " (counting from 0) is not an object but a JSON " +
                            rows[index].type_name());
        }
    }
    return rows;
}

Json readTableFile(const std::filesystem::path &file) {
    const std::string text = readWhole(file);
    std::string_view json = text;
    if (json.starts_with(kByteOrderMark)) json.remove_prefix(kByteOrderMark.size());
    return parseRows(json);
}

}  // namespace

SchoolTables loadTableFiles(const std::filesystem::path &directory) {
    // A missing directory is reported at once, since every file in it would fail anyway.
    if (!std::filesystem::is_directory(directory)) {
        throw std::runtime_error("the table directory " + directory.string() + " is missing or not a directory");
    }
    SchoolTables tables;
    std::string faults;
    for (const auto &endpoint : kTableEndpoints) {
        const auto file = directory / (std::string(endpoint.table) + ".json");
        try {
            // A file that fails is left out of tables, and the whole map is discarded if any fault
            // was collected.
            tables.emplace(endpoint.table, readTableFile(file));
        } catch (const FileFault &fault) {
            faults += "\n  " + file.string() + ": " + fault.what();
        }
    }
    if (!faults.empty()) throw std::runtime_error("cannot serve the tables in " + directory.string() + ":" + faults);
    return tables;
}

}  // namespace marevo::demo

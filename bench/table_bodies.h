#pragma once

#include "insert_floors.h"

#include <memory>
#include <vector>

// The nine bodies exactly as the server sends them, fetched through the app's own
// client, and their simdjson parse: the least that reading them can cost.
class TableBodies {
public:
    // Fetches every body (needs the event loop and the app's settings).
    TableBodies();

    // Parses every body with a fresh simdjson parser; returns the seconds it took.
    double parse();
    // Parses every body again with the same parsers, their buffers allocated and present:
    // what reading alone costs, without the allocation and the first touch of the pages.
    double parseAgain();

    // The parsed tables (after parse()), for the insert floors.
    std::vector<insert_floors::ParsedTable> parsed() const;

    std::size_t largestBytes() const;
    std::size_t totalBytes() const;

private:
    std::vector<simdjson::padded_string> bodies_;
    std::vector<std::unique_ptr<simdjson::dom::parser>> parsers_;
    std::vector<simdjson::dom::element> roots_;
};

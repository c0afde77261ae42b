#pragma once

#include <filesystem>

#include "table_store.h"

namespace marevo::demo {

// Reads a school's own tables from `directory`: one file for each table of
// kTableEndpoints, named "<table>.json" and holding the JSON array of records
// the table's endpoint serves. The records are kept exactly as written, keys in
// their order; a UTF-8 byte-order mark before the array is allowed.
// Throws std::runtime_error naming every missing or broken file and where it
// is broken, so that a school is never served in part.
SchoolTables loadTableFiles(const std::filesystem::path &directory);

}  // namespace marevo::demo

#pragma once

#include "synced_tables.h"

#include <simdjson.h>

#include <string>
#include <vector>

// What storing the synchronised rows costs at the least, on the same rows.
namespace insert_floors {

// One table's body as parsed by simdjson: an array of objects.
struct ParsedTable {
    const SyncedTable *table;
    simdjson::dom::element rows;
};

// Seconds to insert every row with one reused prepared statement per table, each
// table in one transaction, into a database at `path` that already holds the rows
// (as a second synchronisation finds it): the rows are inserted once untimed first.
double preparedStatementSeconds(const std::vector<ParsedTable> &tables, const std::string &path);

// Seconds the sqlite3 shell takes to `.import` the same rows, written as CSV files
// into `directory`, into a new database of the same tables.
double sqliteShellSeconds(const std::vector<ParsedTable> &tables, const std::string &directory);

}  // namespace insert_floors

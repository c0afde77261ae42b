/*
 * Writes a stream of JSON rows into one table inside a single transaction. insertRows gets the
 * open database and then, on the transaction's connection, pulls rows from the source until it
 * returns null. The first row decides the column list of one prepared INSERT, which every later
 * row reuses.
 */
#include "data/database/batch_insert.h"

#include "data/database/database_helper.h"
#include "platform/exception.h"

#include <optional>

namespace {

// The columns and placeholders follow the row's own key order, so {"id", "name"} gives "(id, name)
// VALUES (?, ?)", and the same row is then handed to execute.
std::string insertStatement(const std::string &table, ConflictPolicy policy, const Json &row) {
    std::string columns;
    std::string placeholders;
    for (const auto &[key, value] : row.items()) {
        if (!columns.empty()) {
            columns += ", ";
            placeholders += ", ";
        }
        columns += key;
        placeholders += '?';
    }
    return std::string(policy == ConflictPolicy::replace ? "INSERT OR REPLACE INTO " : "INSERT OR IGNORE INTO ") +
           table + " (" + columns + ") VALUES (" + placeholders + ")";
}

}  // namespace

QCoro::Task<> insertRows(DatabaseHelper &databaseHelper, std::string table, ConflictPolicy policy, RowSource rows) {
    auto database = co_await databaseHelper.database();
    co_await database->transaction<void>([table, policy, rows = std::move(rows)](SqliteConnection &connection) {
        // Every row of one table has the same keys in the same order: one statement serves all.
        std::optional<SqliteConnection::Statement> insert;
        std::size_t columns = 0;
        while (const Json *row = rows()) {
            if (!insert) {
                insert.emplace(connection.statement(insertStatement(table, policy, *row)));
                columns = row->size();
            } else if (row->size() != columns) {
                // A row with a different number of keys throws, and this rolls back every row
                // already inserted in the transaction.
                throw Exception("a record of " + table + " has other columns");
            }
            insert->execute(*row);
        }
    });
}

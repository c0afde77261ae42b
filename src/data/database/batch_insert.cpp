#include "data/database/batch_insert.h"

#include "data/database/database_helper.h"
#include "platform/exception.h"

namespace {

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

QCoro::Task<> insertRows(DatabaseHelper &databaseHelper, std::string table, ConflictPolicy policy, std::vector<Json> rows) {
    auto database = co_await databaseHelper.database();
    if (rows.empty()) co_return;
    co_await database->transaction<void>([table, policy, rows = std::move(rows)](SqliteConnection &connection) {
        // Every row of one table has the same keys in the same order: one statement serves all.
        const std::string sql = insertStatement(table, policy, rows.front());
        std::vector<Json> values;
        for (const Json &row : rows) {
            if (row.size() != rows.front().size()) throw Exception("a record of " + table + " has other columns");
            values.clear();
            for (const auto &[key, value] : row.items()) values.push_back(value);
            connection.execute(sql, values);
        }
    });
}

#pragma once

#include "platform/json.h"

#include <QCoroTask>

class DatabaseHelper;

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum class ConflictPolicy { replace, ignore };

// The rows of one write: `count` of them, the i-th made by `rowAt(i)`.
struct RowSource {
    std::size_t count;
    std::function<Json(std::size_t)> rowAt;
};

// Writes every row (a record's toJson map) into `table` in one transaction, with one
// prepared statement reused for all rows; the first failing row rolls all of them back.
// Each row is made on the database's worker just before it is written: the window's
// thread converts nothing, and a table is never held a second time as rows.
QCoro::Task<> insertRows(DatabaseHelper &databaseHelper, std::string table, ConflictPolicy policy, RowSource rows);

// Writes the toJson map of every record, in order, each first passed through `adjust`.
// The records are read in place while the write runs: the caller awaits the write
// before its list goes (a large school's table is not copied to be stored).
template <class Model>
QCoro::Task<> insertRecords(DatabaseHelper &databaseHelper, std::string table, ConflictPolicy policy,
                            const std::vector<Model> &records, void (*adjust)(Json &row) = nullptr) {
    return insertRows(databaseHelper, std::move(table), policy, {records.size(), [&records, adjust](std::size_t i) {
                          Json row = records[i].toJson();
                          if (adjust) adjust(row);
                          return row;
                      }});
}

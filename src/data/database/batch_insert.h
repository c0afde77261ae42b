#pragma once

#include "platform/json.h"

#include <QCoroTask>

class DatabaseHelper;

#include <string>
#include <vector>

enum class ConflictPolicy { replace, ignore };

// Writes every row (a record's toJson map) into `table` in one transaction, with one
// prepared statement reused for all rows; the first failing row rolls all of them back.
QCoro::Task<> insertRows(DatabaseHelper &databaseHelper, std::string table, ConflictPolicy policy, std::vector<Json> rows);

// The toJson map of every record, in order.
template <class Model>
std::vector<Json> rowsOf(const std::vector<Model> &records) {
    std::vector<Json> rows;
    rows.reserve(records.size());
    for (const Model &record : records) rows.push_back(record.toJson());
    return rows;
}

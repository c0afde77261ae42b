#pragma once

#include "platform/json.h"

#include <QCoroTask>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class DatabaseHelper;

enum class ConflictPolicy { replace, ignore };

// The rows of one write, in order: the next row (the source's, until the next call; the
// write may adjust it), nullptr after the last.
using RowSource = std::function<Json *()>;

// Writes every row (a record's toJson map) into `table` in one transaction, with one
// prepared statement reused for all rows; the first failing row, or a failure of
// `rows`, rolls all of them back. The rows are made on the database's worker: the
// window's thread converts nothing, and a table is never held a second time as rows.
QCoro::Task<> insertRows(DatabaseHelper &databaseHelper, std::string table, ConflictPolicy policy, RowSource rows);

// The records of one write, as rows (each a record's toJson map) made one at a time in
// order: from a list, or made already where a table is being read.
template <class Model>
class RecordSource {
public:
    // The list is read in place while the write runs: the caller awaits the write before
    // its list goes (a large school's table is not copied to be stored).
    RecordSource(const std::vector<Model> &records)
        : rows_([&records, i = std::size_t{0}, row = Json()]() mutable -> Json * {
              if (i == records.size()) return nullptr;
              row = records[i++].toJson();
              return &row;
          }) {}
    // A few records written out in place are kept by the source.
    RecordSource(std::initializer_list<Model> records)
        : rows_([kept = std::make_shared<const std::vector<Model>>(records), i = std::size_t{0},
                 row = Json()]() mutable -> Json * {
              if (i == kept->size()) return nullptr;
              row = (*kept)[i++].toJson();
              return &row;
          }) {}
    // Rows made from the records already, off the database's worker.
    static RecordSource madeRows(RowSource rows) { return RecordSource(std::move(rows)); }

    Json *nextRow() { return rows_(); }

private:
    explicit RecordSource(RowSource rows) : rows_(std::move(rows)) {}

    RowSource rows_;
};

// Writes the row of every record, in order, each first passed through `adjust`.
template <class Model>
QCoro::Task<> insertRecords(DatabaseHelper &databaseHelper, std::string table, ConflictPolicy policy,
                            RecordSource<Model> records, void (*adjust)(Json &row) = nullptr) {
    return insertRows(databaseHelper, std::move(table), policy,
                      [records = std::move(records), adjust]() mutable {
                          Json *row = records.nextRow();
                          if (row && adjust) adjust(*row);
                          return row;
                      });
}

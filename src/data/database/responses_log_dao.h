#pragma once

#include "data/database/table_schema.h"
#include "data/models/responses_log.h"

#include <QCoroTask>

#include <cstdint>
#include <vector>

class DatabaseHelper;

// Data access for the `responses_log` table; one instance per process.
class ResponsesLogDao {
public:
    static ResponsesLogDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // The student's logged answer to one item, or a fresh unsaved record for it.
    // Updates the row of each record's exam, item and `userId`, or inserts one, all in one
    // transaction. The look-up runs inside it, so two saves never both insert a row.
    QCoro::Task<> insertResponses(std::vector<ResponsesLogModel> responses, std::int64_t userId);

    QCoro::Task<ResponsesLogModel> getResponseByExamAndUser(std::int64_t examId, std::int64_t classlistId,
                                                            std::int64_t examItemId, std::int64_t userId);

private:
    ResponsesLogDao();
    DatabaseHelper &databaseHelper_;
};

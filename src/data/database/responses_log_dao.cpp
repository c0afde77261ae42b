/*
 * Reads and writes students' per-item answers in `responses_log`. getResponseByExamAndUser looks
 * up one item's answer by class, exam, item and student, and hands back an unsaved record with
 * those keys when there is none. insertResponses writes a batch inside one transaction, updating
 * or inserting each record. Both methods let errors leave as Exception.
 */
#include "data/database/responses_log_dao.h"

#include "data/database/database_helper.h"
#include "data/models/json_fields.h"
#include "platform/exception.h"
#include "platform/sqlite_connection.h"

namespace {
constexpr Column columns[] = {
    {"id", "INTEGER PRIMARY KEY"},
    {"user_id", "INTEGER"},
    {"classlist_id", "INTEGER"},
    {"exam_id", "INTEGER"},
    {"exam_item_id", "INTEGER"},
    {"permit_number", "INTEGER"},
    {"responses", "TEXT"},
};
}  // namespace

const TableSchema ResponsesLogDao::schema{"responses_log", columns};

ResponsesLogDao &ResponsesLogDao::instance() {
    static ResponsesLogDao dao;
    return dao;
}

ResponsesLogDao::ResponsesLogDao() : databaseHelper_(DatabaseHelper::instance()) {}

QCoro::Task<ResponsesLogModel> ResponsesLogDao::getResponseByExamAndUser(std::int64_t examId, std::int64_t classlistId,
                                                                         std::int64_t examItemId, std::int64_t userId) {
    try {
        auto database = co_await databaseHelper_.database();
        const auto rows = co_await database->query(
            "SELECT * FROM responses_log WHERE classlist_id = ? AND exam_id = ? AND exam_item_id = ? AND user_id = ?",
            {classlistId, examId, examItemId, userId});
        // When several rows match, only the first is used.
        if (!rows.empty()) co_return ResponsesLogModel::fromJson(rows.front());
        // Only the four keys are set and the other fields stay at their defaults; nothing is
        // written to the table.
        ResponsesLogModel fresh;
        fresh.user_id = userId;
        fresh.classlist_id = classlistId;
        fresh.exam_id = examId;
        fresh.exam_item_id = examItemId;
        co_return fresh;
    } catch (const std::exception &e) {
        throw Exception(errorText(e));
    }
}

QCoro::Task<> ResponsesLogDao::insertResponses(std::vector<ResponsesLogModel> responses, std::int64_t userId) {
    try {
        auto database = co_await databaseHelper_.database();
        co_await database->transaction<void>([responses = std::move(responses), userId](SqliteConnection &c) {
            // The key takes the student from `userId`, while the written values come from each
            // record's own fields, user_id included.
            const char *where = "exam_id = ? AND exam_item_id = ? AND user_id = ?";
            for (const ResponsesLogModel &r : responses) {
                const std::vector<Json> key{json_fields::jsonValue(r.exam_id), json_fields::jsonValue(r.exam_item_id),
                                            userId};
                const Json row = r.toJson();
                std::vector<Json> values;
                // The values are bound by position, in the order the record's JSON yields them, so
                // that order has to match the column lists of both statements below.
                for (const auto &[column, value] : row.items()) values.push_back(value);
                if (!c.query(std::string("SELECT id FROM responses_log WHERE ") + where, key).empty()) {
                    std::vector<Json> args = values;
                    // The three key values come after the six SET values, in the order of the
                    // WHERE placeholders.
                    args.insert(args.end(), key.begin(), key.end());
                    c.execute(std::string("UPDATE responses_log SET user_id = ?, classlist_id = ?, exam_id = ?, "
                                          "exam_item_id = ?, permit_number = ?, responses = ? WHERE ") + where,
                              args);
                } else {
                    // Reached only when no row has this exam, item and student.
                    c.execute("INSERT OR REPLACE INTO responses_log (user_id, classlist_id, exam_id, exam_item_id, "
                              "permit_number, responses) VALUES (?, ?, ?, ?, ?, ?)",
                              values);
                }
            }
        });
    } catch (const std::exception &e) {
        throw Exception::wrap("", e);
    }
}

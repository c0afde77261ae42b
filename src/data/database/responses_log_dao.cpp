#include "data/database/responses_log_dao.h"

#include "data/database/database_helper.h"
#include "platform/exception.h"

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
        if (!rows.empty()) co_return ResponsesLogModel::fromJson(rows.front());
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

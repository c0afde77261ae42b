#pragma once

#include "data/api/exam_items_api.h"
#include "data/api/exams_api.h"
#include "data/database/responses_log_dao.h"
#include "data/models/response_records.h"
#include "data/database/exam_item_dao.h"
#include "data/repositories/fetch_and_store.h"

class ExamItemRepository {
public:
    // What a failed fetch or store of this table is reported with, before the failure itself.
    static constexpr const char *failurePrefix = "Failed to fetch exam items: ";

    ExamItemRepository() : examItemDao_(ExamItemDao::instance()), responsesLogDao_(ResponsesLogDao::instance()) {}

    QCoro::Task<> fetchAndStoreExamItemsLocally() {
        return fetchAndStoreAsRead<ExamItemModel>(
            failurePrefix, ExamItemsApi::endpoint,
            [this](RecordSource<ExamItemModel> records) { return examItemDao_.insertExamItems(std::move(records)); });
    }

    // Stores the answers as they are now; false on any failure (never raises).
    QCoro::Task<bool> saveResponses(ResponseRecords responses, std::int64_t userId);
    // Sends the answers as they are now. When the server accepted them, the SHA-256
    // (hexadecimal) of the exact bytes it received; nothing otherwise. Never raises.
    QCoro::Task<std::optional<std::string>> submitResponses(ResponseRecords responses);

private:
    ExamItemDao &examItemDao_;
    ResponsesLogDao &responsesLogDao_;
    ExamsApi examsApi_;
};

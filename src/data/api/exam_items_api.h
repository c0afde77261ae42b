/*
 * Fetches the whole exam items table as ExamItemModel records; any status but 200 raises the
 * endpoint's failure message.
 */
#pragma once

#include "data/api/api_client.h"
#include "data/models/exam_item_model.h"

// The server's `api_exam_items` table.
class ExamItemsApi {
public:
    static constexpr api_client::Endpoint endpoint{"//apis/api_exam_items/get_all", "Failed to fetch Exam Items"};

    QCoro::Task<std::vector<ExamItemModel>> fetchExamItems() const { return api_client::fetchRecords<ExamItemModel>(endpoint); }
};

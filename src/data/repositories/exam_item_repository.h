#pragma once

#include "data/api/exam_items_api.h"
#include "data/database/exam_item_dao.h"
#include "data/repositories/fetch_and_store.h"

class ExamItemRepository {
public:
    ExamItemRepository() : examItemDao_(ExamItemDao::instance()) {}

    QCoro::Task<std::vector<ExamItemModel>> fetchAndStoreExamItemsLocally() {
        return fetchAndStore<ExamItemModel>(
            "Failed to fetch exam items: ", [this] { return examItemsApi_.fetchExamItems(); },
            [this](const std::vector<ExamItemModel> &records) { return examItemDao_.insertExamItems(records); });
    }

private:
    ExamItemDao &examItemDao_;
    ExamItemsApi examItemsApi_;
};

/*
 * Fetches the whole class list table as ClassListModel records; any status but 200 raises the
 * endpoint's failure message.
 */
#pragma once

#include "data/api/api_client.h"
#include "data/models/class_list_model.h"

// The server's `api_class_list` table.
class ClassListApi {
public:
    static constexpr api_client::Endpoint endpoint{"//apis/api_class_list/get_all", "Failed to fetch class list"};

    QCoro::Task<std::vector<ClassListModel>> fetchClassList() const { return api_client::fetchRecords<ClassListModel>(endpoint); }
};

#pragma once

#include "data/api/class_list_api.h"
#include "data/database/class_list_dao.h"
#include "data/repositories/fetch_and_store.h"

class ClassListRepository {
public:
    // What a failed fetch or store of this table is reported with, before the failure itself.
    static constexpr const char *failurePrefix = "Failed to fetch class list: ";

    ClassListRepository() : classListDao_(ClassListDao::instance()) {}

    QCoro::Task<std::vector<ClassListModel>> fetchAndStoreClassListLocally() {
        return fetchAndStore<ClassListModel>(
            failurePrefix, [this] { return classListApi_.fetchClassList(); },
            [this](const std::vector<ClassListModel> &records) { return classListDao_.insertClassList(records); });
    }

private:
    ClassListDao &classListDao_;
    ClassListApi classListApi_;
};

#pragma once

#include "data/api/class_list_api.h"
#include "data/database/class_list_dao.h"
#include "data/repositories/fetch_and_store.h"

class ClassListRepository {
public:
    // What a failed fetch or store of this table is reported with, before the failure itself.
    static constexpr const char *failurePrefix = "Failed to fetch class list: ";

    ClassListRepository() : classListDao_(ClassListDao::instance()) {}

    QCoro::Task<> fetchAndStoreClassListLocally() {
        return fetchAndStoreAsRead<ClassListModel>(
            failurePrefix, ClassListApi::endpoint,
            [this](RecordSource<ClassListModel> records) { return classListDao_.insertClassList(std::move(records)); });
    }

private:
    ClassListDao &classListDao_;
};

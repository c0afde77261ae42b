#pragma once

#include "data/api/school_year_api.h"
#include "data/database/school_year_dao.h"
#include "data/repositories/fetch_and_store.h"

class SchoolYearRepository {
public:
    // What a failed fetch or store of this table is reported with, before the failure itself.
    static constexpr const char *failurePrefix = "Failed to fetch school years: ";

    SchoolYearRepository() : schoolYearDao_(SchoolYearDao::instance()) {}

    QCoro::Task<> fetchAndStoreSchoolYearsLocally() {
        return fetchAndStoreAsRead<SchoolYearModel>(
            failurePrefix, SchoolYearApi::endpoint,
            [this](RecordSource<SchoolYearModel> records) {
                return schoolYearDao_.insertSchoolYears(std::move(records));
            });
    }

private:
    SchoolYearDao &schoolYearDao_;
};

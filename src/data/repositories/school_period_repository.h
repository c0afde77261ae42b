#pragma once

#include "data/api/school_period_api.h"
#include "data/database/school_period_dao.h"
#include "data/repositories/fetch_and_store.h"

class SchoolPeriodRepository {
public:
    // What a failed fetch or store of this table is reported with, before the failure itself.
    static constexpr const char *failurePrefix = "Failed to fetch school periods: ";

    SchoolPeriodRepository() : schoolPeriodDao_(SchoolPeriodDao::instance()) {}

    QCoro::Task<> fetchAndStoreSchoolPeriodsLocally() {
        return fetchAndStoreAsRead<SchoolPeriodModel>(
            failurePrefix, SchoolPeriodApi::endpoint,
            [this](RecordSource<SchoolPeriodModel> records) {
                return schoolPeriodDao_.insertSchoolPeriods(std::move(records));
            });
    }

private:
    SchoolPeriodDao &schoolPeriodDao_;
};

#pragma once

#include "data/api/school_period_api.h"
#include "data/database/school_period_dao.h"
#include "data/repositories/fetch_and_store.h"

class SchoolPeriodRepository {
public:
    // What a failed fetch or store of this table is reported with, before the failure itself.
    static constexpr const char *failurePrefix = "Failed to fetch school periods: ";

    SchoolPeriodRepository() : schoolPeriodDao_(SchoolPeriodDao::instance()) {}

    QCoro::Task<std::vector<SchoolPeriodModel>> fetchAndStoreSchoolPeriodsLocally() {
        return fetchAndStore<SchoolPeriodModel>(
            failurePrefix, [this] { return schoolPeriodApi_.fetchSchoolPeriods(); },
            [this](const std::vector<SchoolPeriodModel> &records) { return schoolPeriodDao_.insertSchoolPeriods(records); });
    }

private:
    SchoolPeriodDao &schoolPeriodDao_;
    SchoolPeriodApi schoolPeriodApi_;
};

#pragma once

#include "data/api/school_period_api.h"
#include "data/database/school_period_dao.h"
#include "data/repositories/fetch_and_store.h"

class SchoolPeriodRepository {
public:
    SchoolPeriodRepository() : schoolPeriodDao_(SchoolPeriodDao::instance()) {}

    QCoro::Task<std::vector<SchoolPeriodModel>> fetchAndStoreSchoolPeriodsLocally() {
        return fetchAndStore<SchoolPeriodModel>(
            "Failed to fetch school periods: ", [this] { return schoolPeriodApi_.fetchSchoolPeriods(); },
            [this](const std::vector<SchoolPeriodModel> &records) { return schoolPeriodDao_.insertSchoolPeriods(records); });
    }

private:
    SchoolPeriodDao &schoolPeriodDao_;
    SchoolPeriodApi schoolPeriodApi_;
};

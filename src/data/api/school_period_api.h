/*
 * Fetches the whole school periods table as SchoolPeriodModel records, in order; any status but
 * 200 raises the endpoint's failure message.
 */
#pragma once

#include "data/api/api_client.h"
#include "data/models/school_period_model.h"

// The server's `api_school_periods` table.
class SchoolPeriodApi {
public:
    static constexpr api_client::Endpoint endpoint{"//apis/api_school_periods/get_all", "Failed to fetch school periods"};

    QCoro::Task<std::vector<SchoolPeriodModel>> fetchSchoolPeriods() const { return api_client::fetchRecords<SchoolPeriodModel>(endpoint); }
};

/*
 * Fetches the whole school year table as SchoolYearModel records; any status but 200 raises the
 * endpoint's failure message.
 */
#pragma once

#include "data/api/api_client.h"
#include "data/models/school_year_model.h"

// The server's `api_school_year` table.
class SchoolYearApi {
public:
    static constexpr api_client::Endpoint endpoint{"//apis/api_school_year/get_all", "Failed to fetch school year"};

    QCoro::Task<std::vector<SchoolYearModel>> fetchSchoolYear() const { return api_client::fetchRecords<SchoolYearModel>(endpoint); }
};

#pragma once

#include "data/models/responses_log.h"

#include <memory>
#include <vector>

// The answer records of an open exam form, shared with it: what is saved or
// submitted is exactly what the student typed, never a copy made earlier.
using ResponseRecords = std::vector<std::shared_ptr<ResponsesLogModel>>;

// The records' values as they are now, for work that runs elsewhere.
inline std::vector<ResponsesLogModel> snapshotOf(const ResponseRecords &records) {
    std::vector<ResponsesLogModel> values;
    values.reserve(records.size());
    for (const auto &record : records) values.push_back(record ? *record : ResponsesLogModel{});
    return values;
}

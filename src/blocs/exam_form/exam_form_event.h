/*
 * The exam form's two requests, each carrying the answer records and a user id.
 */
#pragma once

#include "data/models/response_records.h"

#include <cstdint>
#include <variant>

struct SaveResponseEvent {
    ResponseRecords responses;
    std::int64_t userId = 0;
};
struct SubmitResponseEvent {
    ResponseRecords responses;
    std::int64_t userId = 0;  // carried, not used
};

using ExamFormEvent = std::variant<SaveResponseEvent, SubmitResponseEvent>;

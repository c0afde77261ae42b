#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json.h"

// One student's answer to one exam item (table `responses_log`). The table's
// own `id` column is neither read nor written: the record does not know its row.
// Its toJson map is also one element of the submission request.
struct ResponsesLogModel {
    std::optional<std::int64_t> user_id;
    std::optional<std::int64_t> classlist_id;
    std::optional<std::int64_t> exam_id;
    std::optional<std::int64_t> exam_item_id;
    std::optional<std::int64_t> permit_number;
    std::optional<std::string> responses;

    static ResponsesLogModel fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const ResponsesLogModel &) const = default;
};

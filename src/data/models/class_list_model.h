/*
 * Declares the class record: each of its own fields is optional, and it inherits the six audit
 * fields.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/models/audit_fields.h"
#include "platform/json.h"

// One class (table `class_list`). Its `id` is optional, unlike most models.
struct ClassListModel : AuditFields {
    std::optional<std::int64_t> id;
    std::optional<std::string> name;
    std::optional<std::string> code;
    std::optional<std::int64_t> school_year_id;
    std::optional<std::int64_t> school_period_id;
    std::optional<std::int64_t> teacher_employee_id;

    static ClassListModel fromJson(const Json &json);
    Json toJson() const;

    // Defaulted equality also compares the inherited audit fields.
    bool operator==(const ClassListModel &) const = default;
};

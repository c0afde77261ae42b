#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/models/audit_fields.h"
#include "platform/json.h"

// The person behind a student user (table `students`).
struct StudentModel : AuditFields {
    std::int64_t id = 0;
    // The student's user; required, unlike the other reference fields.
    std::int64_t user_id = 0;
    std::optional<std::string> prefix;
    std::optional<std::string> suffix;
    std::optional<std::string> first_name;
    std::optional<std::string> middle_name;
    std::optional<std::string> last_name;
    std::optional<std::string> user_code;

    static StudentModel fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const StudentModel &) const = default;
};

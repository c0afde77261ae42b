/*
 * Declares the enrolment record of a student for one school year, read from and written to JSON in
 * student_credential_model.cpp.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "data/models/audit_fields.h"
#include "platform/json.h"

// A student's enrolment data for a school year (table `student_credentials`).
struct StudentCredentialModel : AuditFields {
    // The row id is 0 until fromJson fills it; fromJson throws rather than leave it unset.
    std::int64_t id = 0;
    std::optional<std::int64_t> student_id;
    std::optional<std::int64_t> school_year_id;
    std::optional<std::int64_t> educational_level_id;
    std::optional<std::int64_t> department_id;
    std::optional<std::int64_t> course_id;
    std::optional<std::int64_t> year_level_id;
    std::optional<std::int64_t> student_section_id;
    // Absent when missing or unreadable, so code testing it must handle the absent case.
    std::optional<std::int64_t> is_active;

    static StudentCredentialModel fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const StudentCredentialModel &) const = default;
};

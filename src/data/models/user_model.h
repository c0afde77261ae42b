#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/models/audit_fields.h"
#include "data/models/student_model.h"
#include "platform/json.h"

#include <QCoroTask>

// An account that can sign in (table `users`).
struct UserModel : AuditFields {
    std::int64_t id = 0;
    std::optional<std::string> user_code;
    std::optional<std::string> username;
    // bcrypt hash of the password, as sent by the server.
    std::optional<std::string> password;
    std::optional<std::string> email_address;
    // Strict: a value that is present must read as an integer.
    std::optional<std::int64_t> is_active;

    // In memory only: the user's student, never read or written by the conversions.
    std::optional<StudentModel> student;

    static UserModel fromJson(const Json &json);
    Json toJson() const;

    // This record with `student` filled from the user's live student row. Copies the
    // record before its first wait, so the caller's record need not outlive the call.
    QCoro::Task<UserModel> withStudent() const;

    bool operator==(const UserModel &) const = default;
};

#pragma once

#include <cstdint>
#include <optional>

#include "data/models/audit_fields.h"
#include "data/models/class_list_model.h"
#include "platform/json.h"

#include <QCoroTask>

// Membership of one student in one class (table `class_list_students`). Its
// `id` is optional, as in ClassListModel.
struct ClassListStudentModel : AuditFields {
    std::optional<std::int64_t> id;
    std::optional<std::int64_t> class_list_id;
    std::optional<std::int64_t> student_id;

    // In memory only: the class itself, never read or written by the conversions.
    std::optional<ClassListModel> class_list;

    static ClassListStudentModel fromJson(const Json &json);
    Json toJson() const;

    // This record with `class_list` filled; fails when `class_list_id` is absent.
    QCoro::Task<ClassListStudentModel> withClass() const;

    bool operator==(const ClassListStudentModel &) const = default;
};

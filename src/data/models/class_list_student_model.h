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

    // In memory only, never read or written by the conversions: the class itself and
    // the number of its live exams.
    std::optional<ClassListModel> class_list;
    std::int64_t exam_count = 0;

    static ClassListStudentModel fromJson(const Json &json);
    Json toJson() const;

    // This record with `class_list` and `exam_count` filled; fails when `class_list_id`
    // is absent.
    QCoro::Task<ClassListStudentModel> withClass() const;

    bool operator==(const ClassListStudentModel &) const = default;
};

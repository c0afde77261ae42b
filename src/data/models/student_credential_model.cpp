/*
 * Converts an enrolment record between JSON and the model. The row's id is required, while every
 * reference and the active flag are optional, with unreadable numbers read as absent. The audit
 * fields are read and written by the shared AuditFields helpers.
 */
#include "data/models/student_credential_model.h"

#include "data/models/json_fields.h"

using namespace json_fields;

StudentCredentialModel StudentCredentialModel::fromJson(const Json &json) {
    StudentCredentialModel m;
    // A missing, null or unreadable id throws FormatError naming "id", so the whole record is
    // refused.
    m.id = requiredInteger(json, "id");
    m.student_id = optionalInteger(json, "student_id");
    m.school_year_id = optionalInteger(json, "school_year_id");
    m.educational_level_id = optionalInteger(json, "educational_level_id");
    m.department_id = optionalInteger(json, "department_id");
    m.course_id = optionalInteger(json, "course_id");
    m.year_level_id = optionalInteger(json, "year_level_id");
    m.student_section_id = optionalInteger(json, "student_section_id");
    // The flag is read leniently here: a value such as "yes" becomes absent rather than an error.
    m.is_active = optionalInteger(json, "is_active");
    m.readAudit(json);
    return m;
}

Json StudentCredentialModel::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["student_id"] = jsonValue(student_id);
    out["school_year_id"] = jsonValue(school_year_id);
    out["educational_level_id"] = jsonValue(educational_level_id);
    out["department_id"] = jsonValue(department_id);
    out["course_id"] = jsonValue(course_id);
    out["year_level_id"] = jsonValue(year_level_id);
    out["student_section_id"] = jsonValue(student_section_id);
    out["is_active"] = jsonValue(is_active);
    // Audit keys are appended after the model's own keys, in the same object.
    writeAudit(out);
    return out;
}

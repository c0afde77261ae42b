/*
 * Converts a class record between a JSON object and the model. fromJson accepts server objects and
 * stored rows alike; toJson writes every key, with the audit keys last.
 */
#include "data/models/class_list_model.h"

#include "data/models/json_fields.h"

using namespace json_fields;

ClassListModel ClassListModel::fromJson(const Json &json) {
    ClassListModel m;
    // The id is read leniently: the string "42" gives 42, while "x" or a missing key gives absent
    // rather than an error.
    m.id = optionalInteger(json, "id");
    m.name = optionalText(json, "name");
    m.code = optionalText(json, "code");
    m.school_year_id = optionalInteger(json, "school_year_id");
    m.school_period_id = optionalInteger(json, "school_period_id");
    m.teacher_employee_id = optionalInteger(json, "teacher_employee_id");
    m.readAudit(json);
    return m;
}

Json ClassListModel::toJson() const {
    Json out = Json::object();
    out["id"] = jsonValue(id);
    out["name"] = jsonValue(name);
    out["code"] = jsonValue(code);
    out["school_year_id"] = jsonValue(school_year_id);
    out["school_period_id"] = jsonValue(school_period_id);
    out["teacher_employee_id"] = jsonValue(teacher_employee_id);
    writeAudit(out);
    return out;
}

#include "data/models/class_list_student_model.h"

#include "data/models/json_fields.h"

using namespace json_fields;

ClassListStudentModel ClassListStudentModel::fromJson(const Json &json) {
    ClassListStudentModel m;
    m.id = optionalInteger(json, "id");
    m.class_list_id = optionalInteger(json, "class_list_id");
    m.student_id = optionalInteger(json, "student_id");
    m.readAudit(json);
    return m;
}

Json ClassListStudentModel::toJson() const {
    Json out = Json::object();
    out["id"] = jsonValue(id);
    out["class_list_id"] = jsonValue(class_list_id);
    out["student_id"] = jsonValue(student_id);
    writeAudit(out);
    return out;
}

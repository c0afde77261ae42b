/*
 * Converts a student record between JSON and the model. Both the row id and the user id are
 * required, and the name parts and code are optional text taken unchanged.
 */
#include "data/models/student_model.h"

#include "data/models/json_fields.h"

using namespace json_fields;

StudentModel StudentModel::fromJson(const Json &json) {
    StudentModel m;
    m.id = requiredInteger(json, "id");
    // A missing or unreadable user id throws FormatError naming "user_id", just as the row id
    // does.
    m.user_id = requiredInteger(json, "user_id");
    m.prefix = optionalText(json, "prefix");
    m.suffix = optionalText(json, "suffix");
    m.first_name = optionalText(json, "first_name");
    m.middle_name = optionalText(json, "middle_name");
    m.last_name = optionalText(json, "last_name");
    m.user_code = optionalText(json, "user_code");
    m.readAudit(json);
    return m;
}

Json StudentModel::toJson() const {
    Json out = Json::object();
    // Both required ids are written as plain numbers, never null.
    out["id"] = id;
    out["user_id"] = user_id;
    out["prefix"] = jsonValue(prefix);
    out["suffix"] = jsonValue(suffix);
    out["first_name"] = jsonValue(first_name);
    out["middle_name"] = jsonValue(middle_name);
    out["last_name"] = jsonValue(last_name);
    out["user_code"] = jsonValue(user_code);
    writeAudit(out);
    return out;
}

/*
 * Converts an account record between JSON and the model, and fills in the account's student from
 * the local database. The `student` field takes no part in either conversion, so it has to be
 * filled by withStudent.
 */
#include "data/models/user_model.h"

#include "data/database/student_dao.h"
#include "data/models/json_fields.h"

using namespace json_fields;

UserModel UserModel::fromJson(const Json &json) {
    UserModel m;
    m.id = requiredInteger(json, "id");
    m.user_code = optionalText(json, "user_code");
    m.username = optionalText(json, "username");
    m.password = optionalText(json, "password");
    m.email_address = optionalText(json, "email_address");
    // A present `is_active` that does not read as an integer, such as "true", throws FormatError
    // instead of being dropped.
    m.is_active = optionalStrictInteger(json, "is_active");
    m.readAudit(json);
    return m;
}

Json UserModel::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["user_code"] = jsonValue(user_code);
    out["username"] = jsonValue(username);
    out["password"] = jsonValue(password);
    out["email_address"] = jsonValue(email_address);
    out["is_active"] = jsonValue(is_active);
    writeAudit(out);
    return out;
}

QCoro::Task<UserModel> UserModel::withStudent() const {
    UserModel filled = *this;
    // The student row is looked up by this account's id, and whatever the lookup gives is stored
    // in `student`.
    filled.student = co_await StudentDao::instance().getStudentByUserId(filled.id);
    co_return filled;
}

/*
 * Converts a class membership between JSON and the model, and fills a copy with its class and exam
 * count read through the class and exam DAOs.
 */
#include "data/models/class_list_student_model.h"

#include "data/database/class_list_dao.h"
#include "data/database/exam_dao.h"
#include "platform/exception.h"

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

QCoro::Task<ClassListStudentModel> ClassListStudentModel::withClass() const {
    ClassListStudentModel filled = *this;
    // This check runs before any query, so a membership without a class throws without touching
    // the database.
    if (!filled.class_list_id) throw Exception("a class membership has no class_list_id");
    // The class is loaded before the count is read. Only the copy `filled` is changed; this object
    // stays as it was.
    filled.class_list = co_await ClassListDao::instance().getClass(*filled.class_list_id);
    filled.exam_count = co_await ExamDao::instance().countExams(*filled.class_list_id);
    co_return filled;
}

/*
 * Converts an exam item between JSON and the model, compares items, and attaches the student's
 * logged answer through the responses log DAO.
 */
#include "data/models/exam_item_model.h"

#include "data/database/responses_log_dao.h"
#include "platform/exception.h"

#include "data/models/json_fields.h"

using namespace json_fields;

ExamItemModel ExamItemModel::fromJson(const Json &json) {
    ExamItemModel m;
    // Unlike the other fields, `id` is required: missing, null or non-integer throws FormatError.
    m.id = requiredInteger(json, "id");
    m.exam_id = optionalInteger(json, "exam_id");
    m.description = optionalText(json, "description");
    m.points = optionalInteger(json, "points");
    m.response = optionalText(json, "response");
    m.readAudit(json);
    return m;
}

Json ExamItemModel::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["exam_id"] = jsonValue(exam_id);
    out["description"] = jsonValue(description);
    out["points"] = jsonValue(points);
    writeAudit(out);
    out["response"] = jsonValue(response);
    return out;
}

bool ExamItemModel::operator==(const ExamItemModel &other) const {
    // Equal pointers cover both null and the same object. Otherwise both must be set and hold
    // equal content, so one null and one set are unequal.
    const bool sameLog = response_log == other.response_log ||
                         (response_log && other.response_log && *response_log == *other.response_log);
    // toJson holds every stored field, so a field added later is compared too.
    return sameLog && toJson() == other.toJson();
}

QCoro::Task<ExamItemModel> ExamItemModel::withResponse(std::int64_t userId, std::int64_t classlistId) const {
    ExamItemModel filled = *this;
    if (!filled.exam_id) throw Exception("exam item " + std::to_string(filled.id) + " has no exam_id");
    // A new shared object is made for the copy, so the original item's response_log still points
    // where it did.
    filled.response_log = std::make_shared<ResponsesLogModel>(
        co_await ResponsesLogDao::instance().getResponseByExamAndUser(*filled.exam_id, classlistId, filled.id, userId));
    co_return filled;
}

/*
 * Converts one answer record between its JSON form and the model. Every field is optional, and
 * toJson writes every key, null when absent, so a record written and read back compares equal.
 */
#include "data/models/responses_log.h"

#include "data/models/json_fields.h"

using namespace json_fields;

ResponsesLogModel ResponsesLogModel::fromJson(const Json &json) {
    ResponsesLogModel m;
    m.user_id = optionalInteger(json, "user_id");
    m.classlist_id = optionalInteger(json, "classlist_id");
    m.exam_id = optionalInteger(json, "exam_id");
    m.exam_item_id = optionalInteger(json, "exam_item_id");
    m.permit_number = optionalInteger(json, "permit_number");
    // Unlike the integer fields, a `responses` value that is neither text nor null throws
    // TypeError rather than becoming absent.
    m.responses = optionalText(json, "responses");
    return m;
}

Json ResponsesLogModel::toJson() const {
    Json out = Json::object();
    out["user_id"] = jsonValue(user_id);
    out["classlist_id"] = jsonValue(classlist_id);
    out["exam_id"] = jsonValue(exam_id);
    out["exam_item_id"] = jsonValue(exam_item_id);
    out["permit_number"] = jsonValue(permit_number);
    out["responses"] = jsonValue(responses);
    return out;
}

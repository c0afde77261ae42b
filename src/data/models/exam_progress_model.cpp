/*
 * Reads one student's progress row from JSON and decides whether the student's last send was a
 * submission.
 */
#include "data/models/exam_progress_model.h"

#include "data/models/json_fields.h"
#include "enums/transmission_status_enum.h"

using namespace json_fields;

ExamProgressModel ExamProgressModel::fromJson(const Json &json) {
    ExamProgressModel m;
    // A missing or unreadable key gives 0 for either id, so such a row still converts.
    m.exam_id = integerOrZero(json, "exam_id");
    m.user_id = integerOrZero(json, "user_id");
    m.exam_status_id = optionalInteger(json, "exam_status_id");
    m.transmission_status_id = optionalInteger(json, "transmission_status_id");
    m.minutes_used = optionalInteger(json, "minutes_used");
    m.end_date_time = optionalText(json, "end_date_time");
    return m;
}

bool ExamProgressModel::submitted() const {
    // An absent status never equals the stored value, so a student who has sent nothing is not
    // counted as submitted.
    return transmission_status_id == storedValue(TransmissionStatus::submitted);
}

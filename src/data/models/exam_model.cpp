/*
 * Converts an exam between JSON and the model, fills its in-memory parts from the DAOs, and works
 * out the student's end time. Each with* method copies the exam, fills one part and returns the
 * copy, so callers chain them and the original stays untouched. withExamItemsAndResponses reads
 * the items, shuffles them and loads each answer in turn. studentEnd combines the server's end
 * with the end in the progress row.
 */
#include "data/models/exam_model.h"

#include "data/database/class_list_dao.h"
#include "data/database/exam_item_dao.h"
#include "data/database/exam_progress_dao.h"
#include "platform/date_time.h"
#include "platform/exception.h"

#include <algorithm>
#include <random>

#include "data/models/json_fields.h"

using namespace json_fields;

ExamModel ExamModel::fromJson(const Json &json) {
    ExamModel m;
    m.id = integerOrZero(json, "id");
    m.classlist_id = optionalInteger(json, "classlist_id");
    m.school_year_id = optionalInteger(json, "school_year_id");
    m.term = optionalText(json, "term");
    m.start_date_time = optionalText(json, "start_date_time");
    m.end_date_time = optionalText(json, "end_date_time");
    m.time_limit = optionalInteger(json, "time_limit");
    m.score = optionalInteger(json, "score");
    m.time_limit_extension = optionalInteger(json, "time_limit_extension");
    m.minutes_used = optionalInteger(json, "minutes_used");
    m.extension_password = optionalText(json, "extension_password");
    m.exam_password = optionalText(json, "exam_password");
    m.reopen_password = optionalText(json, "reopen_password");
    m.exam_status_id = optionalInteger(json, "exam_status_id");
    m.transmission_status_id = optionalInteger(json, "transmission_status_id");
    m.readAudit(json);
    return m;
}

Json ExamModel::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["classlist_id"] = jsonValue(classlist_id);
    out["school_year_id"] = jsonValue(school_year_id);
    out["term"] = jsonValue(term);
    out["start_date_time"] = jsonValue(start_date_time);
    out["end_date_time"] = jsonValue(end_date_time);
    out["time_limit"] = jsonValue(time_limit);
    out["minutes_used"] = jsonValue(minutes_used);
    out["reopen_password"] = jsonValue(reopen_password);
    out["score"] = jsonValue(score);
    out["time_limit_extension"] = jsonValue(time_limit_extension);
    out["extension_password"] = jsonValue(extension_password);
    out["exam_password"] = jsonValue(exam_password);
    out["exam_status_id"] = jsonValue(exam_status_id);
    out["transmission_status_id"] = jsonValue(transmission_status_id);
    writeAudit(out);
    return out;
}

QCoro::Task<ExamModel> ExamModel::withExamItemsAndResponses(std::int64_t userId) const {
    ExamModel filled = *this;
    std::vector<ExamItemModel> items = co_await ExamItemDao::instance().getExamsItems(filled.id);
    // A new order on every read, so neighbours do not see the same question first.
    static thread_local std::mt19937 shuffler{std::random_device{}()};
    std::shuffle(items.begin(), items.end(), shuffler);
    // The check comes after the items are read and shuffled, so an exam without `classlist_id`
    // still runs the item query before it throws.
    if (!filled.classlist_id) throw Exception("exam " + std::to_string(filled.id) + " has no classlist_id");
    // Answers are loaded one item at a time, and each is awaited before the next begins.
    for (ExamItemModel &item : items) item = co_await item.withResponse(userId, *filled.classlist_id);
    filled.exam_items = std::move(items);
    co_return filled;
}

QCoro::Task<ExamModel> ExamModel::withClassList() const {
    ExamModel filled = *this;
    // A missing `classlist_id` is looked up as class 0.
    filled.class_list = co_await ClassListDao::instance().getClass(filled.classlist_id.value_or(0));
    co_return filled;
}

QCoro::Task<ExamModel> ExamModel::withProgress(std::int64_t userId) const {
    ExamModel filled = *this;
    filled.progress = co_await ExamProgressDao::instance().getProgress(filled.id, userId);
    co_return filled;
}

std::optional<QDateTime> ExamModel::studentEnd() const {
    // An absent text, or one parseDateTime cannot read, gives nullopt.
    const auto read = [](const std::optional<std::string> &text) { return text ? parseDateTime(*text) : std::nullopt; };
    const std::optional<QDateTime> server = read(end_date_time);
    const std::optional<QDateTime> extended = read(progress.end_date_time);
    // A window the school moved past the extension gives the student that later end.
    if (server && extended) return std::max(*server, *extended);
    // When only one side is readable, that side is used; when neither is, the result is nullopt.
    return server ? server : extended;
}

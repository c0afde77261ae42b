#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/models/audit_fields.h"
#include "data/models/responses_log.h"
#include "platform/json.h"

#include <QCoroTask>

// One question of an exam (table `exam_items`).
struct ExamItemModel : AuditFields {
    std::int64_t id = 0;
    std::optional<std::int64_t> exam_id;
    std::optional<std::string> description;
    std::optional<std::int64_t> points;
    // Read from server objects and rows and written last by toJson; the batch
    // insert drops it, so a stored row always gives absent.
    std::optional<std::string> response;

    // In memory only: the signed-in student's answer to this item. Shared, not
    // copied: the exam form types into it and the save and submit steps read
    // the very same objects, also through copies of the exam.
    std::shared_ptr<ResponsesLogModel> response_log;

    static ExamItemModel fromJson(const Json &json);
    Json toJson() const;

    // This item with `response_log` set to the student's logged answer, or to a fresh
    // unsaved record; fails when `exam_id` is absent.
    QCoro::Task<ExamItemModel> withResponse(std::int64_t userId, std::int64_t classlistId) const;

    // Compares the answer by content, so two separately loaded items with the
    // same answer are equal.
    bool operator==(const ExamItemModel &other) const;
};

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/models/audit_fields.h"
#include "data/models/class_list_model.h"
#include "data/models/exam_item_model.h"
#include "data/models/exam_progress_model.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QDateTime>

// One exam of one class (table `exams`). The three password fields hold the
// password itself when read from the server and its bcrypt hash when read from
// the local table.
struct ExamModel : AuditFields {
    // Never absent: a missing or unreadable id reads as 0.
    std::int64_t id = 0;
    std::optional<std::int64_t> classlist_id;
    std::optional<std::int64_t> school_year_id;
    std::optional<std::string> term;
    std::optional<std::string> start_date_time;
    std::optional<std::string> end_date_time;
    std::optional<std::int64_t> time_limit;
    std::optional<std::int64_t> score;
    std::optional<std::int64_t> time_limit_extension;
    std::optional<std::int64_t> minutes_used;
    std::optional<std::string> extension_password;
    std::optional<std::string> exam_password;
    std::optional<std::string> reopen_password;
    std::optional<std::int64_t> exam_status_id;
    std::optional<std::int64_t> transmission_status_id;

    // In memory only, never read or written by the conversions.
    std::optional<ClassListModel> class_list;
    std::vector<ExamItemModel> exam_items;
    // The signed-in student's own state of the exam. The status columns above are
    // the server's, kept as it sends them; no screen reads them.
    ExamProgressModel progress;

    static ExamModel fromJson(const Json &json);
    Json toJson() const;

    // This exam with `exam_items` read anew, shuffled, each item with its answer record.
    QCoro::Task<ExamModel> withExamItemsAndResponses(std::int64_t userId) const;
    // This exam with `class_list` filled (an empty record when the class is gone).
    QCoro::Task<ExamModel> withClassList() const;
    // This exam with `progress` read for the student.
    QCoro::Task<ExamModel> withProgress(std::int64_t userId) const;

    // The end the student counts down to: the server's, or the end the student's own
    // extension moved later. Absent when neither can be read.
    std::optional<QDateTime> studentEnd() const;

    bool operator==(const ExamModel &) const = default;
};

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json.h"

// How far one student has got with one exam on this computer (table
// `exam_progress`): taken, sent, the minutes spent and the end moved by the
// student's own extension. A student without a row has done nothing with the
// exam here, and sees it as the server describes it.
struct ExamProgressModel {
    std::int64_t exam_id = 0;
    std::int64_t user_id = 0;
    std::optional<std::int64_t> exam_status_id;          // 1: the student saved or submitted answers
    std::optional<std::int64_t> transmission_status_id;  // TransmissionStatus of the student's last send
    std::optional<std::int64_t> minutes_used;
    std::optional<std::string> end_date_time;  // set by the student's extension; the server's end otherwise

    // In memory only: whether any answer of the student's to the exam is in the response log.
    bool answers_logged = false;

    static ExamProgressModel fromJson(const Json &json);

    bool taken() const { return exam_status_id == 1; }
    bool submitted() const;

    bool operator==(const ExamProgressModel &) const = default;
};

// One student's exam, the key of a progress row, of a pending submission and of a receipt.
struct ExamOfStudent {
    std::int64_t examId = 0;
    std::int64_t userId = 0;
    bool operator==(const ExamOfStudent &) const = default;
    auto operator<=>(const ExamOfStudent &) const = default;
};

#pragma once

#include "data/api/api_client.h"
#include "data/models/exam_model.h"
#include "data/models/responses_log.h"
#include "enums/transmission_status_enum.h"

// The server's `api_exams` table.
class ExamsApi {
public:
    static constexpr api_client::Endpoint endpoint{"//apis/api_exams/get_all", "Failed to fetch exams"};

    static constexpr api_client::Endpoint submissionEndpoint{"//apis/api_exam_responses/add", ""};

    QCoro::Task<std::vector<ExamModel>> fetchExams() const { return api_client::fetchRecords<ExamModel>(endpoint); }

    // Every answer as one compact JSON array, in UTF-8: the exact bytes sent.
    static QByteArray submissionBody(const std::vector<ResponsesLogModel> &responses);

    // The Idempotency-Key of a submission: the same for every send of the same answers
    // of one student to one exam, whatever their order, and another for other answers.
    // A server that stored a submission whose answer was lost knows the resend by it.
    static QByteArray idempotencyKeyOf(const std::vector<ResponsesLogModel> &responses);

    // Posts a submission's body with its Idempotency-Key. `submitted` only when the
    // server answers 200; any other answer or failure gives `pending`. Never raises.
    QCoro::Task<TransmissionStatus> sendSubmission(QByteArray body, QByteArray idempotencyKey) const;
};

/*
 * Serialises answers for the server, derives their idempotency key and posts them. The key hashes
 * the body of a copy sorted by exam item id, so the same answers in any order give the same
 * SHA-256 hex key, while sendSubmission turns every outcome into submitted or pending.
 */
#include "data/api/exams_api.h"

#include "platform/diagnostic_excerpt.h"
#include "platform/diagnostics.h"
#include "platform/exception.h"

#include <QCryptographicHash>

#include <algorithm>

QByteArray ExamsApi::submissionBody(const std::vector<ResponsesLogModel> &responses) {
    Json body = Json::array();
    for (const ResponsesLogModel &response : responses) body.push_back(response.toJson());
    return QByteArray::fromStdString(body.dump());
}

QByteArray ExamsApi::idempotencyKeyOf(const std::vector<ResponsesLogModel> &responses) {
    std::vector<ResponsesLogModel> byItem = responses;
    std::sort(byItem.begin(), byItem.end(), [](const ResponsesLogModel &a, const ResponsesLogModel &b) {
        return a.exam_item_id < b.exam_item_id;
    });
    return QCryptographicHash::hash(submissionBody(byItem), QCryptographicHash::Sha256).toHex();
}

QCoro::Task<TransmissionStatus> ExamsApi::sendSubmission(QByteArray body, QByteArray idempotencyKey) const {
    try {
        auto headers = api_client::keyHeader();
        headers.emplace_back("Content-Type", "application/json; charset=UTF-8");
        headers.emplace_back("Idempotency-Key", std::move(idempotencyKey));
        const HttpResponse answer = co_await api_client::newClient().post(api_client::urlOf(submissionEndpoint),
                                                                          std::move(headers), std::move(body));
        if (answer.status == 200) co_return TransmissionStatus::submitted;
        // A non-200 answer is thrown into the same handler as a transport failure, so both are
        // logged, with an excerpt of the body for the former, and give pending.
        throw Exception("Status Code " + std::to_string(answer.status) + ": " + diagnosticExcerpt(answer.body));
    } catch (const std::exception &e) {
        printDiagnostic(std::string("Error sending submission: ") + e.what());
        co_return TransmissionStatus::pending;
    }
}

/*
 * Appends one JSON line per accepted submission to the receipts file, reads back the exam and
 * student of each line, and turns a receipt's hash into its short code. append builds the line on
 * the caller's thread and writes it on a pool thread. accepted reads on the calling thread. Both
 * hold the same mutex, so within this process a read never overlaps a write.
 */
#include "data/local/submission_receipts.h"

#include "data/database/database_helper.h"
#include "platform/background.h"
#include "platform/date_time.h"
#include "platform/json.h"
#include "platform/private_files.h"

#include <fstream>
#include <mutex>

namespace {
constexpr int codeDigits = 12;
constexpr int groupDigits = 4;

std::mutex fileMutex;  // one line at a time, whichever thread of the pool writes it
}  // namespace

QString SubmissionReceipt::code() const {
    // Example: a hash beginning "3f2a91c077be" gives "3F2A91C077BE"; a hash shorter than twelve
    // characters is kept whole.
    const QString digits = QString::fromStdString(sha256).left(codeDigits).toUpper();
    QStringList groups;
    // Taking four characters at a time gives "3F2A-91C0-77BE". A six-character hash gives a short
    // last group, as in "3F2A-91".
    for (int i = 0; i < digits.size(); i += groupDigits) groups << digits.mid(i, groupDigits);
    return groups.join('-');
}

SubmissionReceipts &SubmissionReceipts::instance() {
    static SubmissionReceipts receipts;
    return receipts;
}

QCoro::Task<> SubmissionReceipts::append(SubmissionReceipt receipt) {
    const std::string path = DatabaseHelper::instance().profileFile(fileName);
    // Only the exam, user, time, answered count and full hash are stored; examName and questions
    // are not written.
    const Json line = {{"exam_id", receipt.examId},
                       {"user_id", receipt.userId},
                       {"time", formatLocalDateTime(receipt.acceptedAt)},
                       {"answers", receipt.answered},
                       {"sha256", receipt.sha256}};
    // The line is serialised here, so only a string crosses to the pool thread.
    co_await runInBackground([path, text = line.dump()] {
        std::lock_guard lock(fileMutex);
        private_files::appendLine(path, text);
    });
}

std::vector<ExamOfStudent> SubmissionReceipts::accepted(const std::string &path) {
    std::lock_guard lock(fileMutex);
    std::vector<ExamOfStudent> found;
    // A missing file opens in a failed state, so the loop never runs and no receipts are returned.
    std::ifstream file(path, std::ios::binary);
    std::string text;
    while (std::getline(file, text)) {
        // A line cut short by a crash while it was appended names no exam.
        const Json line = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        // An id written as text, such as "12", also fails this check and the line is skipped.
        if (!line.is_object() || !line.contains("exam_id") || !line.contains("user_id") ||
            !line["exam_id"].is_number_integer() || !line["user_id"].is_number_integer()) {
            continue;
        }
        found.push_back({line["exam_id"].get<std::int64_t>(), line["user_id"].get<std::int64_t>()});
    }
    return found;
}

/*
 * Appends accepted submissions to a JSON-lines file and remembers every idempotency key already
 * stored, so a repeated submission is written only once. The constructor rebuilds the key set from
 * the file, and appendOnce checks and extends it under the mutex it holds while writing.
 */
#include "submission_log.h"

#include <chrono>
#include <fstream>
#include <string>

#include "durable_file.h"
#include "local_time_text.h"

namespace marevo::demo {

SubmissionLog::SubmissionLog(std::filesystem::path file) : file_(std::move(file)) {
    for (const auto &entry : entries()) {
        // An entry without a key, or with an empty one, is not remembered and never blocks a later
        // submission.
        const std::string key = entry.value("idempotency_key", std::string());
        if (!key.empty()) keys_.insert(key);
    }
}

bool SubmissionLog::appendOnce(const nlohmann::ordered_json &responses, const std::string &bodySha256,
                               const std::string &idempotencyKey) {
    nlohmann::ordered_json entry;
    entry["received_at"] = localTimeText(std::chrono::system_clock::now());
    entry["sha256"] = bodySha256;
    entry["idempotency_key"] = idempotencyKey;
    entry["responses"] = responses;
    const std::string line = entry.dump() + "\n";
    // The line is built before locking. The check, the write and the insert all run under one
    // lock, so two requests with the same key cannot both be written.
    std::lock_guard lock(mutex_);
    if (!idempotencyKey.empty() && keys_.contains(idempotencyKey)) return false;
    appendDurably(file_, line);
    if (!idempotencyKey.empty()) keys_.insert(idempotencyKey);
    return true;
}

std::vector<nlohmann::ordered_json> SubmissionLog::entries() const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::ordered_json> result;
    std::ifstream in(file_);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) result.push_back(nlohmann::ordered_json::parse(line));
    }
    return result;
}

}  // namespace marevo::demo

#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace marevo::demo {

// The accepted submissions, one JSON object per line:
// {"received_at": "<local date-time>", "sha256": "<hex>", "idempotency_key": "<key>",
// "responses": [...]}, where sha256 is taken over the request body's exact bytes (the
// student's receipt code is its first twelve digits) and idempotency_key is the
// request's Idempotency-Key header, empty when it had none.
class SubmissionLog {
public:
    explicit SubmissionLog(std::filesystem::path file);

    // Appends one line and returns only once it is on stable storage, so a
    // client that gets its 200 can rely on the answers being kept. A submission whose
    // non-empty key is stored already is not stored again: false then.
    // Throws std::system_error when the line cannot be written.
    bool appendOnce(const nlohmann::ordered_json &responses, const std::string &bodySha256,
                    const std::string &idempotencyKey);

    std::vector<nlohmann::ordered_json> entries() const;

    const std::filesystem::path &file() const { return file_; }

private:
    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::set<std::string> keys_;  // of every stored submission, the file's earlier ones too
};

}  // namespace marevo::demo

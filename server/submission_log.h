#pragma once

#include <filesystem>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

namespace marevo::demo {

// The accepted submissions, one JSON object per line:
// {"received_at": "<local date-time>", "sha256": "<hex>", "responses": [...]}, where
// sha256 is taken over the request body's exact bytes: the student's receipt code
// is its first twelve digits.
class SubmissionLog {
public:
    explicit SubmissionLog(std::filesystem::path file);

    // Appends one line and returns only once it is on stable storage, so a
    // client that gets its 200 can rely on the answers being kept.
    // Throws std::system_error when the line cannot be written.
    void append(const nlohmann::ordered_json &responses, const std::string &bodySha256);

    std::vector<nlohmann::ordered_json> entries() const;

    const std::filesystem::path &file() const { return file_; }

private:
    std::filesystem::path file_;
    mutable std::mutex mutex_;
};

}  // namespace marevo::demo

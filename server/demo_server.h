#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "endpoint_fault.h"
#include "fault_injector.h"
#include "sample_accounts.h"
#include "submission_log.h"
#include "table_store.h"
#include "tls_credential.h"

namespace httplib {
class SSLServer;
}

namespace marevo::demo {

struct DemoServerOptions {
    // Holds the certificates (ca.pem, ca.key, server.pem, server.key) and
    // submissions.jsonl; created when missing.
    std::filesystem::path dataDir;
    int port = 0;  // 0 picks a free port
    std::string apiKey{kDefaultApiKey};
    // Served instead of the data directory's localhost certificate, to show a
    // client an expired, wrong-host or untrusted certificate.
    std::optional<TlsCredential> serverCertificate;
    // The school's own tables, served instead of the built-in sample school.
    std::optional<SchoolTables> tables;
};

// A request as it reached a route, before any fault was played on it.
struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string contentType;  // the header as sent, empty when absent
    bool withApiKey = false;  // whether any x-api-key header came along
    std::string body;         // the bytes as sent
    std::string idempotencyKey;  // the Idempotency-Key header, empty when absent
};

// A school's HTTPS server on 127.0.0.1, by default with the sample school: the
// nine table endpoints, the submission endpoint and HEAD / for connectivity checks.
class DemoServer {
public:
    explicit DemoServer(DemoServerOptions options);
    ~DemoServer();
    DemoServer(const DemoServer &) = delete;
    DemoServer &operator=(const DemoServer &) = delete;

    // Listens on a background thread and returns once connections are
    // accepted. Throws std::runtime_error when the port cannot be bound, and
    // std::logic_error when called a second time.
    void start();
    // Releases held and delayed requests, then stops listening. Idempotent.
    void stop();

    int port() const { return port_; }
    std::string baseUrl() const;  // "https://localhost:PORT", no trailing slash
    std::filesystem::path caFile() const { return caFile_; }
    std::filesystem::path submissionLogFile() const { return submissions_.file(); }

    // `table` is a name from kTableEndpoints ("users", "exams", ...); the rows
    // are served as given. Throws std::invalid_argument for another name.
    void setTable(std::string_view table, nlohmann::ordered_json rows);
    nlohmann::ordered_json table(std::string_view table) const;

    // Every accepted submission, oldest first: {"received_at", "responses"}.
    std::vector<nlohmann::ordered_json> submissions() const;

    // How many requests so far carried an x-api-key header, whatever its value.
    int requestsWithApiKey() const;
    // Every request that reached a route, oldest first, answered or still held.
    std::vector<ReceivedRequest> receivedRequests() const;

    // `path` is a request path as sent, e.g. "//apis/api_exams/get_all" or "/".
    void setFault(std::string path, EndpointFault fault);
    void clearFault(const std::string &path);
    void clearFaults();

private:
    void addRoutes();
    bool hasApiKey(const httplib::Request &request) const;
    void serveTable(std::string_view table, const httplib::Request &request, httplib::Response &response) const;
    void acceptSubmission(const httplib::Request &request, httplib::Response &response);

    DemoServerOptions options_;
    TlsCredential certificate_;
    std::filesystem::path caFile_;
    TableStore tables_;
    SubmissionLog submissions_;
    FaultInjector faults_;
    std::atomic<int> requestsWithApiKey_{0};
    mutable std::mutex receivedMutex_;
    std::vector<ReceivedRequest> received_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread listener_;
    int port_ = 0;
};

}  // namespace marevo::demo

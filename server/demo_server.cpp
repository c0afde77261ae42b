#include "demo_server.h"

#include <csignal>
#include <stdexcept>
#include <utility>

#include <httplib.h>
#include <openssl/sha.h>

#include "api_endpoints.h"
#include "sample_school.h"
#include "server_certificates.h"

namespace marevo::demo {

namespace {

constexpr const char *kJsonContentType = "application/json; charset=utf-8";
constexpr const char *kListenAddress = "127.0.0.1";
// Held requests each occupy a worker; leave room for the ones still answered.
constexpr std::size_t kWorkerThreads = 16;
// Idle keep-alive connections delay stop() by up to this long.
constexpr time_t kKeepAliveSeconds = 1;

// An absolute data directory keeps caFile() valid whatever the working directory.
DemoServerOptions withPreparedDataDir(DemoServerOptions options) {
    std::filesystem::create_directories(options.dataDir);
    options.dataDir = std::filesystem::absolute(options.dataDir);
    return options;
}

void answerJson(httplib::Response &response, int status, const nlohmann::ordered_json &body) {
    response.status = status;
    response.set_content(body.dump(), kJsonContentType);
}

void answerError(httplib::Response &response, int status, const char *message) {
    answerJson(response, status, {{"error", message}});
}

// The body's SHA-256 in lower-case hexadecimal: what a student's receipt code is cut from.
std::string sha256Hex(const std::string &bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), digest);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : digest) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xf];
    }
    return hex;
}

// The given tables, moved out of the options, or else the sample school.
SchoolTables schoolToServe(std::optional<SchoolTables> &tables) {
    if (!tables) return buildSampleSchool(std::chrono::system_clock::now());
    return std::exchange(tables, std::nullopt).value();
}

bool isArrayOfObjects(const nlohmann::ordered_json &value) {
    if (!value.is_array()) return false;
    for (const auto &element : value) {
        if (!element.is_object()) return false;
    }
    return true;
}

}  // namespace

DemoServer::DemoServer(DemoServerOptions options)
    : options_(withPreparedDataDir(std::move(options))),
      tables_(schoolToServe(options_.tables)),
      submissions_(options_.dataDir / "submissions.jsonl") {
    const ServerCertificates certificates = loadOrCreateServerCertificates(options_.dataDir);
    certificate_ = options_.serverCertificate.value_or(certificates.server);
    caFile_ = certificates.authorityFile;
}

DemoServer::~DemoServer() { stop(); }

std::string DemoServer::baseUrl() const { return "https://localhost:" + std::to_string(port_); }

void DemoServer::start() {
    if (server_) throw std::logic_error("the demo server was already started");
    // A client that hangs up mid-answer must not end the whole process.
    std::signal(SIGPIPE, SIG_IGN);

    server_ = std::make_unique<httplib::SSLServer>(certificate_.certificate.get(), certificate_.key.get());
    if (!server_->is_valid()) throw std::runtime_error("cannot set up TLS for the demo server");
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    server_->set_keep_alive_timeout(kKeepAliveSeconds);
    // The library's default shares the port with any other listener (SO_REUSEPORT):
    // a second server on the same port would then answer half the connections.
    server_->set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    addRoutes();

    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(kListenAddress);
    } else if (server_->bind_to_port(kListenAddress, options_.port)) {
        port_ = options_.port;
    }
    if (port_ <= 0) {
        throw std::runtime_error("cannot listen on " + std::string(kListenAddress) + " port " +
                                 std::to_string(options_.port));
    }
    // The socket already listens, so connections queue until the loop runs.
    listener_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
}

void DemoServer::stop() {
    if (!server_) return;
    faults_.releaseAll();
    server_->stop();
    if (listener_.joinable()) listener_.join();
}

void DemoServer::setTable(std::string_view table, nlohmann::ordered_json rows) { tables_.set(table, std::move(rows)); }

nlohmann::ordered_json DemoServer::table(std::string_view table) const { return tables_.get(table); }

std::vector<nlohmann::ordered_json> DemoServer::submissions() const { return submissions_.entries(); }

void DemoServer::setFault(std::string path, EndpointFault fault) { faults_.set(std::move(path), std::move(fault)); }

void DemoServer::clearFault(const std::string &path) { faults_.clear(path); }

void DemoServer::clearFaults() { faults_.clearAll(); }

int DemoServer::requestsWithApiKey() const { return requestsWithApiKey_; }

std::vector<ReceivedRequest> DemoServer::receivedRequests() const {
    std::lock_guard lock(receivedMutex_);
    return received_;
}

void DemoServer::addRoutes() {
    // Counted before routing, so that a request for any path counts.
    server_->set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &) {
        if (request.has_header("x-api-key")) ++requestsWithApiKey_;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Every route consults the fault injector first. Route patterns are
    // regular expressions matched against the whole path as sent, so the
    // doubled slash must be there and nothing else matches.
    const auto withFaults = [this](auto handler) {
        return [this, handler](const httplib::Request &request, httplib::Response &response) {
            {
                std::lock_guard lock(receivedMutex_);
                received_.push_back({request.method, request.path, request.get_header_value("Content-Type"),
                                     request.has_header("x-api-key"), request.body,
                                     request.get_header_value("Idempotency-Key")});
            }
            faults_.answer(request, response, [&] { handler(request, response); });
        };
    };
    for (const auto &endpoint : kTableEndpoints) {
        server_->Get(
            std::string(endpoint.path),
            withFaults([this, table = endpoint.table](const httplib::Request &request, httplib::Response &response) {
                serveTable(table, request, response);
            }));
    }
    server_->Post(std::string(kSubmissionPath),
                  withFaults([this](const httplib::Request &request, httplib::Response &response) {
                      acceptSubmission(request, response);
                  }));
    // cpp-httplib answers HEAD through the GET route, without the body.
    server_->Get(std::string(kConnectivityPath), withFaults([](const httplib::Request &, httplib::Response &response) {
                     response.status = 200;
                     response.set_content("Marevo demo school server\n", "text/plain; charset=utf-8");
                 }));
}

bool DemoServer::hasApiKey(const httplib::Request &request) const {
    return request.has_header("x-api-key") && request.get_header_value("x-api-key") == options_.apiKey;
}

void DemoServer::serveTable(std::string_view table, const httplib::Request &request,
                            httplib::Response &response) const {
    if (!hasApiKey(request)) return answerError(response, 401, "missing or wrong x-api-key");
    response.status = 200;
    // Sent from the shared body itself: a large school's table is not copied per request.
    auto body = tables_.body(table);
    const std::size_t length = body->size();
    response.set_content_provider(length, kJsonContentType,
                                  [body = std::move(body)](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
                                      return sink.write(body->data() + offset, length);
                                  });
}

void DemoServer::acceptSubmission(const httplib::Request &request, httplib::Response &response) {
    if (!hasApiKey(request)) return answerError(response, 401, "missing or wrong x-api-key");
    const auto body = nlohmann::ordered_json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !isArrayOfObjects(body)) {
        return answerError(response, 400, "the body must be a JSON array of objects");
    }
    // A repeat of a submission already stored (its answer was lost on the way back) is
    // answered as the first was, and not stored twice.
    const bool stored =
        submissions_.appendOnce(body, sha256Hex(request.body), request.get_header_value("Idempotency-Key"));
    answerJson(response, 200, {{"status", "ok"}, {"received", body.size()}, {"repeated", !stored}});
}

}  // namespace marevo::demo

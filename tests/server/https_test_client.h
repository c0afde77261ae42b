#pragma once

// Clients for tests that talk to the demo server over real TLS, trusting
// only the certificate authority the test names.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <httplib.h>
#include <openssl/ssl.h>

namespace server_test {

// A directory under the system's temporary directory, removed with its
// contents when the test ends.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "demo-server-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary directory");
        path_ = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory &) = delete;
    TemporaryDirectory &operator=(const TemporaryDirectory &) = delete;

    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::unique_ptr<httplib::SSLClient> trustingClient(int port, const std::filesystem::path &caFile) {
    auto client = std::make_unique<httplib::SSLClient>("localhost", port);
    client->set_ca_cert_path(caFile.string());
    client->enable_server_certificate_verification(true);
    client->set_read_timeout(std::chrono::seconds(10));
    return client;
}

// Sends `request` byte for byte over a verified TLS connection to
// localhost:port and returns everything the server answers until it closes.
// No HTTP library touches the request line on the way.
inline std::string rawHttpsExchange(int port, const std::filesystem::path &caFile, const std::string &request) {
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (!context || SSL_CTX_load_verify_locations(context.get(), caFile.c_str(), nullptr) != 1) {
        throw std::runtime_error("cannot load the test CA");
    }
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    const std::unique_ptr<BIO, decltype(&BIO_free_all)> connection(BIO_new_ssl_connect(context.get()), BIO_free_all);
    const std::string address = "localhost:" + std::to_string(port);
    BIO_set_conn_hostname(connection.get(), address.c_str());
    SSL *ssl = nullptr;
    BIO_get_ssl(connection.get(), &ssl);
    SSL_set_tlsext_host_name(ssl, "localhost");
    SSL_set1_host(ssl, "localhost");
    if (BIO_do_connect(connection.get()) <= 0) throw std::runtime_error("TLS connection failed");
    if (BIO_write(connection.get(), request.data(), static_cast<int>(request.size())) !=
        static_cast<int>(request.size())) {
        throw std::runtime_error("cannot send the request");
    }
    std::string answer;
    char buffer[4096];
    for (int read; (read = BIO_read(connection.get(), buffer, sizeof buffer)) > 0;) answer.append(buffer, read);
    return answer;
}

}  // namespace server_test

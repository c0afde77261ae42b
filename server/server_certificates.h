#pragma once

#include <chrono>
#include <filesystem>

#include "certificate_factory.h"
#include "tls_credential.h"

namespace marevo::demo {

struct ServerCertificates {
    TlsCredential authority;
    TlsCredential server;
    std::filesystem::path authorityFile;  // ca.pem: what a client trusts
};

// A server certificate for "localhost" and 127.0.0.1, the names a client on
// this machine uses, valid over the given span.
CertificateProfile localhostCertificateProfile(std::chrono::system_clock::time_point notBefore,
                                         std::chrono::system_clock::time_point notAfter);

// The first call for a directory creates a certificate authority (ca.pem,
// ca.key) and a localhost server certificate signed by it (server.pem,
// server.key); later calls load and reuse them, so clients keep trusting the
// same ca.pem. Throws std::runtime_error when they can be neither read nor made.
ServerCertificates loadOrCreateServerCertificates(const std::filesystem::path &dataDir);

}  // namespace marevo::demo

#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tls_credential.h"

namespace marevo::demo {

struct CertificateProfile {
    std::string commonName;
    // DNS names or IP address literals, listed as the subjectAltName; a client
    // checks the host it connects to against these.
    std::vector<std::string> hostNames;
    std::chrono::system_clock::time_point notBefore;
    std::chrono::system_clock::time_point notAfter;
    // A certificate authority may sign others; any other certificate is for a
    // TLS server.
    bool authority = false;
};

// Makes a fresh EC P-256 key and a certificate for it, signed by `issuer`, or
// self-signed when `issuer` is null. Expired, wrong-host and untrusted
// certificates come from the same call with other validity, host names or
// issuer. Throws std::runtime_error when OpenSSL fails.
TlsCredential issueCertificate(const CertificateProfile &profile, const TlsCredential *issuer);

}  // namespace marevo::demo

#pragma once

#include <filesystem>
#include <memory>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace marevo::demo {

// A certificate with its private key. Copies share the OpenSSL objects.
struct TlsCredential {
    std::shared_ptr<EVP_PKEY> key;
    std::shared_ptr<X509> certificate;
};

// Reads a PEM certificate and a PEM private key.
// Throws std::runtime_error when either file is missing or unreadable.
TlsCredential readCredential(const std::filesystem::path &certificateFile, const std::filesystem::path &keyFile);

// Writes both as PEM, each file replaced atomically; the key file is readable
// by its owner only.
void writeCredential(const TlsCredential &credential, const std::filesystem::path &certificateFile,
                     const std::filesystem::path &keyFile);

}  // namespace marevo::demo

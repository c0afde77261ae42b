/*
 * Converts a certificate and its private key between PEM files and OpenSSL objects. readCredential
 * reads each file whole, wraps it in a read-only memory BIO and parses it. writeCredential first
 * encodes both into memory BIOs, so an encoding failure leaves the files untouched, and then
 * replaces the files through replaceDurably. Every OpenSSL failure goes through throwOpenSslError.
 */
#include "tls_credential.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <openssl/bio.h>
#include <openssl/pem.h>

#include "durable_file.h"
#include "openssl_error.h"

namespace marevo::demo {

namespace {

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

std::string readFile(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bio memoryBio() {
    Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio) throwOpenSslError("cannot allocate a memory buffer");
    return bio;
}

std::string contentsOf(BIO *bio) {
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // BIO_get_mem_data points into the BIO's own buffer, so the bytes are copied into the string
    // while the BIO is still alive.
    return {data, static_cast<std::size_t>(size)};
}

}  // namespace

TlsCredential readCredential(const std::filesystem::path &certificateFile, const std::filesystem::path &keyFile) {
    const std::string certificatePem = readFile(certificateFile);
    const std::string keyPem = readFile(keyFile);
    // These BIOs read the strings' buffers in place, so the strings must outlive them. They are
    // declared first and therefore destroyed last.
    Bio certificateBio(BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size())), BIO_free);
    Bio keyBio(BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size())), BIO_free);
    if (!certificateBio || !keyBio) throwOpenSslError("cannot allocate a memory buffer");

    X509 *certificate = PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr);
    if (!certificate) throwOpenSslError("cannot parse " + certificateFile.string());
    TlsCredential credential;
    // Ownership passes to the shared_ptr right after parsing, so the certificate is freed even if
    // the key then fails to parse.
    credential.certificate.reset(certificate, X509_free);
    EVP_PKEY *key = PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr);
    if (!key) throwOpenSslError("cannot parse " + keyFile.string());
    credential.key.reset(key, EVP_PKEY_free);
    return credential;
}

void writeCredential(const TlsCredential &credential, const std::filesystem::path &certificateFile,
                     const std::filesystem::path &keyFile) {
    const Bio certificatePem = memoryBio();
    if (!PEM_write_bio_X509(certificatePem.get(), credential.certificate.get())) {
        throwOpenSslError("cannot encode a certificate");
    }
    const Bio keyPem = memoryBio();
    // With no cipher and no passphrase, the key is written unencrypted; only the file mode below
    // limits who can read it.
    if (!PEM_write_bio_PrivateKey(keyPem.get(), credential.key.get(), nullptr, nullptr, 0, nullptr, nullptr)) {
        throwOpenSslError("cannot encode a private key");
    }
    // The key file gets mode 0600 and the certificate file 0644. The key is written first.
    replaceDurably(keyFile, contentsOf(keyPem.get()), S_IRUSR | S_IWUSR);
    replaceDurably(certificateFile, contentsOf(certificatePem.get()), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
}

}  // namespace marevo::demo

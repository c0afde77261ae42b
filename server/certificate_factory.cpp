/*
 * Issues X.509 version 3 certificates for demo TLS. issueCertificate makes a new P-256 key and
 * fills in a random serial, a subject of organisation and common name, and the signer's subject as
 * the issuer name. It then sets the validity window and the public key, adds extensions and signs
 * with SHA-256. Without an issuer the new credential signs itself, which is how a root authority
 * is made; with one, the issuer's certificate and key become the signer. OpenSSL failures are
 * raised through throwOpenSslError, and owned objects are freed by their smart pointer deleters.
 */
#include "certificate_factory.h"

#include <arpa/inet.h>

#include <openssl/bn.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include "openssl_error.h"

namespace marevo::demo {

namespace {

constexpr const char *kOrganisation = "Marevo Demo School";

// EVP_EC_gen returns an owned key; the shared_ptr frees it with EVP_PKEY_free.
std::shared_ptr<EVP_PKEY> newP256Key() {
    EVP_PKEY *key = EVP_EC_gen("P-256");
    if (!key) throwOpenSslError("cannot generate a key");
    return {key, EVP_PKEY_free};
}

// Random serials keep every issued certificate distinct for clients that
// cache by issuer and serial.
void setRandomSerial(X509 *certificate) {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throwOpenSslError("cannot draw a serial number");
    // Clearing the top bit keeps the 128-bit serial positive, because DER integers are signed; for
    // example, a first byte of 0xff becomes 0x7f.
    bytes[0] &= 0x7f;
    const std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(BN_bin2bn(bytes, sizeof bytes, nullptr), BN_free);
    if (!serial || !BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate))) {
        throwOpenSslError("cannot set a serial number");
    }
}

void setSubject(X509 *certificate, const std::string &commonName) {
    X509_NAME *subject = X509_get_subject_name(certificate);
    const auto add = [subject](const char *field, const std::string &value) {
        // A length of -1 means the value is null-terminated; loc -1 with set 0 appends a new entry
        // at the end of the name.
        if (!X509_NAME_add_entry_by_txt(subject, field, MBSTRING_UTF8,
                                        reinterpret_cast<const unsigned char *>(value.c_str()), -1, -1, 0)) {
            throwOpenSslError("cannot set the subject");
        }
    };
    add("O", kOrganisation);
    add("CN", commonName);
}

void setTime(ASN1_TIME *field, std::chrono::system_clock::time_point when) {
    if (!ASN1_TIME_set(field, std::chrono::system_clock::to_time_t(when))) {
        throwOpenSslError("cannot set the validity");
    }
}

bool isIpAddress(const std::string &host) {
    unsigned char address[sizeof(in6_addr)];
    // The buffer is sized for IPv6, which also fits IPv4; the parsed address is discarded, and
    // only whether parsing succeeds matters.
    return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

std::string subjectAltNames(const std::vector<std::string> &hostNames) {
    std::string names;
    for (const auto &host : hostNames) {
        if (!names.empty()) names += ',';
        names += (isIpAddress(host) ? "IP:" : "DNS:") + host;
    }
    return names;
}

void addExtension(X509 *certificate, X509V3_CTX *context, int nid, const std::string &value) {
    X509_EXTENSION *extension = X509V3_EXT_nconf_nid(nullptr, context, nid, value.c_str());
    if (!extension) throwOpenSslError("cannot build extension " + value);
    const int added = X509_add_ext(certificate, extension, -1);
    // The certificate keeps its own copy, so the built extension is freed whether or not adding
    // succeeded.
    X509_EXTENSION_free(extension);
    if (!added) throwOpenSslError("cannot add extension " + value);
}

void addExtensions(X509 *certificate, X509 *issuerCertificate, const CertificateProfile &profile) {
    X509V3_CTX context;
    // The context names the issuer and subject certificates, so the key identifier extensions can
    // read their keys.
    X509V3_set_ctx(&context, issuerCertificate, certificate, nullptr, nullptr, 0);
    if (profile.authority) {
        addExtension(certificate, &context, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(certificate, &context, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(certificate, &context, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(certificate, &context, NID_key_usage, "critical,digitalSignature");
        addExtension(certificate, &context, NID_ext_key_usage, "serverAuth");
    }
    if (!profile.hostNames.empty()) {
        addExtension(certificate, &context, NID_subject_alt_name, subjectAltNames(profile.hostNames));
    }
    // The subject key id must exist before the authority key id of a
    // self-signed certificate can refer to it.
    addExtension(certificate, &context, NID_subject_key_identifier, "hash");
    addExtension(certificate, &context, NID_authority_key_identifier, "keyid:always");
}

}  // namespace

TlsCredential issueCertificate(const CertificateProfile &profile, const TlsCredential *issuer) {
    TlsCredential made{newP256Key(), {X509_new(), X509_free}};
    X509 *certificate = made.certificate.get();
    if (!certificate) throwOpenSslError("cannot allocate a certificate");
    // For a self-signed certificate the signer is the credential being built, so the subject set
    // just before becomes its own issuer name.
    const TlsCredential &signer = issuer ? *issuer : made;

    if (!X509_set_version(certificate, X509_VERSION_3)) throwOpenSslError("cannot set the version");
    setRandomSerial(certificate);
    setSubject(certificate, profile.commonName);
    if (!X509_set_issuer_name(certificate, X509_get_subject_name(signer.certificate.get()))) {
        throwOpenSslError("cannot set the issuer");
    }
    setTime(X509_getm_notBefore(certificate), profile.notBefore);
    setTime(X509_getm_notAfter(certificate), profile.notAfter);
    // The key must be in place before addExtensions, because the subject key id is hashed from it.
    if (!X509_set_pubkey(certificate, made.key.get())) throwOpenSslError("cannot set the key");
    addExtensions(certificate, signer.certificate.get(), profile);
    if (X509_sign(certificate, signer.key.get(), EVP_sha256()) <= 0) {
        throwOpenSslError("cannot sign the certificate");
    }
    return made;
}

}  // namespace marevo::demo

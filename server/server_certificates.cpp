/*
 * Keeps a certificate authority and a localhost server certificate signed by it in a data
 * directory, and reuses them across runs. loadOrCreateServerCertificates settles the authority
 * first, because the server certificate needs it as its signer. Each pair is loaded with
 * readCredential when both of its files exist; otherwise a new one is issued and written with
 * writeCredential. A freshly issued authority always forces a new server certificate.
 */
#include "server_certificates.h"

namespace marevo::demo {

namespace {

using std::chrono::hours;
using Clock = std::chrono::system_clock;

// Starting an hour early tolerates a client clock that runs slightly behind.
constexpr hours kBackdating{1};
// Ten years of 365 days, counted in hours; the server certificate gets two.
constexpr hours kAuthorityLifetime{24 * 365 * 10};
constexpr hours kServerLifetime{24 * 365 * 2};

// A pair is reused only when both its certificate and its key file exist; one without the other is
// replaced.
bool bothExist(const std::filesystem::path &first, const std::filesystem::path &second) {
    return std::filesystem::exists(first) && std::filesystem::exists(second);
}

}  // namespace

CertificateProfile localhostCertificateProfile(Clock::time_point notBefore, Clock::time_point notAfter) {
    return {.commonName = "localhost",
            .hostNames = {"localhost", "127.0.0.1"},
            .notBefore = notBefore,
            .notAfter = notAfter,
            .authority = false};
}

ServerCertificates loadOrCreateServerCertificates(const std::filesystem::path &dataDir) {
    const auto authorityFile = dataDir / "ca.pem";
    const auto authorityKey = dataDir / "ca.key";
    const auto serverFile = dataDir / "server.pem";
    const auto serverKey = dataDir / "server.key";
    const auto now = Clock::now();

    ServerCertificates result;
    result.authorityFile = authorityFile;
    // Remembered so that the server pair is reissued whenever the authority was.
    const bool authorityKept = bothExist(authorityFile, authorityKey);
    if (authorityKept) {
        result.authority = readCredential(authorityFile, authorityKey);
    } else {
        result.authority = issueCertificate({.commonName = "Marevo Demo School CA",
                                             .hostNames = {},
                                             .notBefore = now - kBackdating,
                                             .notAfter = now + kAuthorityLifetime,
                                             .authority = true},
                                            nullptr);
        // Written before the server certificate is issued, so the files always hold the signer of
        // any server certificate written after them.
        writeCredential(result.authority, authorityFile, authorityKey);
    }
    // A new authority cannot vouch for a server certificate signed by an old one.
    if (authorityKept && bothExist(serverFile, serverKey)) {
        result.server = readCredential(serverFile, serverKey);
    } else {
        result.server =
            issueCertificate(localhostCertificateProfile(now - kBackdating, now + kServerLifetime), &result.authority);
        writeCredential(result.server, serverFile, serverKey);
    }
    return result;
}

}  // namespace marevo::demo

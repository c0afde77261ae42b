#include "platform/http_overrides.h"

#include <QSslCertificate>
#include <QSslConfiguration>

std::string MyHttpOverrides::install(const std::string &caFile) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setCaCertificates(QSslConfiguration::systemCaCertificates());
    std::string problem;
    if (!caFile.empty()) {
        const auto authorities = QSslCertificate::fromPath(QString::fromStdString(caFile), QSsl::Pem);
        if (authorities.isEmpty()) {
            problem = "no certificate could be read from ca_file " + caFile;
        } else {
            configuration.addCaCertificates(authorities);
        }
    }
    QSslConfiguration::setDefaultConfiguration(configuration);
    return problem;
}

#include "platform/http_overrides.h"

#include "platform/diagnostics.h"

#include <QCoroFuture>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <optional>

namespace {

struct Authorities {
    QList<QSslCertificate> certificates;
    std::string problem;  // what went wrong reading the school's file, if anything
};

// One install's authorities, until the first request after it puts them in place.
struct PendingConfiguration {
    std::string caFile;
    std::optional<QFuture<Authorities>> authorities;  // loading since the first request asked for them
    bool applied = false;
};

// Touched only from the thread that makes requests (the user-interface thread).
std::shared_ptr<PendingConfiguration> &pending() {
    static std::shared_ptr<PendingConfiguration> current;
    return current;
}

std::string &proxySetting() {
    static std::string setting;
    return setting;
}

QFuture<Authorities> load(const std::string &caFile) {
    return QtConcurrent::run([caFile] {
        Authorities loaded{QSslConfiguration::systemCaCertificates(), {}};
        if (!caFile.empty()) {
            const auto school = QSslCertificate::fromPath(QString::fromStdString(caFile), QSsl::Pem);
            if (school.isEmpty()) loaded.problem = "no certificate could be read from ca_file " + caFile;
            loaded.certificates += school;
        }
        return loaded;
    });
}

}  // namespace

std::optional<ProxyAddress> MyHttpOverrides::proxyFor(const QString &host) { return ::proxyFor(proxySetting(), host); }

void MyHttpOverrides::install(const std::string &caFile, const std::string &proxy) {
    proxySetting() = proxy;
    pending() = std::make_shared<PendingConfiguration>(PendingConfiguration{caFile, std::nullopt, false});
}

QCoro::Task<> MyHttpOverrides::ready() {
    for (;;) {
        const std::shared_ptr<PendingConfiguration> configuration = pending();
        if (!configuration || configuration->applied) co_return;
        if (!configuration->authorities) configuration->authorities = load(configuration->caFile);
        const Authorities loaded = co_await *configuration->authorities;
        if (configuration != pending()) continue;  // a newer install replaced it meanwhile
        // Another request may have put it in place while this one waited.
        if (!configuration->applied) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
            tls.setCaCertificates(loaded.certificates);
            QSslConfiguration::setDefaultConfiguration(tls);
            configuration->applied = true;
            if (!loaded.problem.empty()) printDiagnostic(loaded.problem);
        }
        co_return;
    }
}

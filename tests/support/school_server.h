#pragma once

#include "demo_server.h"
#include "platform/http_overrides.h"
#include "platform/settings.h"

#include <QTemporaryDir>

#include <memory>

namespace test_support {

// The demo school's HTTPS server on a loopback port, with the app's settings and
// TLS trust pointed at it for the life of the fixture.
class SchoolServer {
public:
    SchoolServer() {
        server_ = std::make_unique<marevo::demo::DemoServer>(
            marevo::demo::DemoServerOptions{.dataDir = dir_.filePath("server").toStdString()});
        server_->start();
        useSettings();
    }
    ~SchoolServer() {
        server_->stop();
        Settings::setCurrent(std::string("the settings have not been read"));
    }

    marevo::demo::DemoServer &operator*() { return *server_; }
    marevo::demo::DemoServer *operator->() { return server_.get(); }

    Settings settings() const {
        Settings s;
        s.baseUrl = server_->baseUrl();
        s.apiKey = std::string(marevo::demo::kDefaultApiKey);
        s.connectivityHost = "localhost:" + std::to_string(server_->port());
        s.caFile = server_->caFile().string();
        s.requestTimeoutMs = 5000;
        s.bcryptCost = 4;  // fast hashes keep the tests quick
        return s;
    }

    // Installs `settings` (by default the ones pointing at this server) for the app.
    void useSettings(const Settings &settings) {
        Settings::setCurrent(settings);
        MyHttpOverrides::install(settings.caFile, settings.proxy);
    }
    void useSettings() { useSettings(settings()); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<marevo::demo::DemoServer> server_;
};

}  // namespace test_support

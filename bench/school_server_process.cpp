/*
 * Runs the demo server as a child process of this same bench binary. The parent starts it with
 * --serve and waits for its one line, "port caFile", then builds Settings from it. Closing the
 * child's input ends the child's read loop, which stops the server; serve is the child's side of
 * this exchange.
 */
#include "school_server_process.h"

#include "demo_server.h"
#include "large_school.h"

#include <QTextStream>

#include <iostream>
#include <stdexcept>
#include <string>

SchoolServerProcess::SchoolServerProcess(const QString &benchProgram, double scale) {
    // Only stderr is forwarded, keeping stdout readable for the port line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(benchProgram, {"--serve", QString::number(scale), dir_.path()});
    // Building a large school takes a while; the line comes once it listens.
    while (!process_.canReadLine()) {
        // Each wait is limited to ten minutes; a wait that runs out throws.
        if (!process_.waitForReadyRead(600'000)) throw std::runtime_error("the demo server did not start");
    }
    QTextStream line(process_.readLine());
    QString caFile;
    line >> port_ >> caFile;
    caFile_ = caFile.toStdString();
}

SchoolServerProcess::~SchoolServerProcess() {
    // End of input ends the child's getline loop, so it stops its server. It is killed if it has
    // not exited within 10 s.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10'000)) process_.kill();
}

Settings SchoolServerProcess::settings(int bcryptCost) const {
    Settings s;
    s.baseUrl = "https://localhost:" + std::to_string(port_);
    s.apiKey = std::string(marevo::demo::kDefaultApiKey);
    s.connectivityHost = "localhost:" + std::to_string(port_);
    s.caFile = caFile_;
    s.requestTimeoutMs = 600'000;
    s.bcryptCost = bcryptCost;
    return s;
}

int SchoolServerProcess::serve(double scale, const std::string &dataDir) {
    marevo::demo::DemoServer server({.dataDir = dataDir});
    for (auto &[table, rows] : large_school::build(scale, std::chrono::system_clock::now())) {
        server.setTable(table, std::move(rows));
    }
    server.start();
    // std::endl flushes, so the parent's wait for a line ends as soon as the server listens.
    std::cout << server.port() << ' ' << server.caFile().string() << std::endl;
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
    server.stop();
    return 0;
}

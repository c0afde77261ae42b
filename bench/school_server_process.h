#pragma once

#include "platform/settings.h"

#include <QProcess>
#include <QTemporaryDir>

#include <string>

// The demo server serving the large school, in a process of its own so that its
// tables and its serialising do not count in the measured process's memory.
class SchoolServerProcess {
public:
    // Starts `benchProgram --serve <scale> <dir>` and waits until it listens.
    SchoolServerProcess(const QString &benchProgram, double scale);
    ~SchoolServerProcess();

    // Settings of an installation pointed at this server.
    Settings settings(int bcryptCost) const;

    // The child's side: builds the tables, listens, and answers until its input closes.
    static int serve(double scale, const std::string &dataDir);

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    std::string caFile_;
};

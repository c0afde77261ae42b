/*
 * Starts a private Xvfb server on the first free display number from 90 to 189 and stops it when
 * the object is destroyed; name() gives the display string, such as ":90".
 */
#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QThread>

#include <xcb/xcb.h>

#include <stdexcept>

// An Xvfb display of its own for the life of the object.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int number = 90; number < 190; ++number) {
            // A socket file for a number means a display already uses it, so that number is
            // skipped.
            if (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number))) continue;
            name_ = QString(":%1").arg(number);
            server_.start("Xvfb", {name_, "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"});
            // Polls up to 100 times, 50 ms apart, stopping early if the server exits; a failed
            // start kills it and tries the next number.
            for (int attempt = 0; attempt < 100 && server_.state() != QProcess::NotRunning; ++attempt) {
                if (reachable()) return;
                QThread::msleep(50);
            }
            server_.kill();
            server_.waitForFinished();
        }
        throw std::runtime_error("cannot start Xvfb");
    }
    ~VirtualDisplay() {
        server_.terminate();
        server_.waitForFinished();
    }
    const QString &name() const { return name_; }

private:
    bool reachable() const {
        xcb_connection_t *c = xcb_connect(name_.toLocal8Bit().constData(), nullptr);
        const bool ok = !xcb_connection_has_error(c);
        xcb_disconnect(c);
        return ok;
    }

    QString name_;
    QProcess server_;
};

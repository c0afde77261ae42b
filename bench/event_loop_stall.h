#pragma once

#include <QElapsedTimer>
#include <QTimer>

// Measures how long the event loop of the calling thread goes without running a
// 1 ms timer: the largest gap between two of its ticks is the worst freeze a user saw.
class EventLoopStall {
public:
    EventLoopStall() {
        ticker_.setInterval(1);
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (last_ >= 0) largest_ = std::max(largest_, now - last_);
            last_ = now;
        });
    }
    void start() {
        largest_ = 0;
        last_ = -1;
        clock_.start();
        ticker_.start();
    }
    double stop() {
        ticker_.stop();
        return static_cast<double>(largest_) / 1e6;
    }

private:
    QTimer ticker_;
    QElapsedTimer clock_;
    qint64 last_ = -1;
    qint64 largest_ = 0;
};

#pragma once

#include "platform/bcrypt.h"

#include <QElapsedTimer>
#include <QThread>

// The least time `hashes` bcrypt hashes can take on this machine: one hash's time,
// measured now on one thread, times the count, shared out over every core.
inline double bcryptFloorSeconds(int hashes, int cost) {
    constexpr int samples = 3;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < samples; ++i) bcrypt::hash("sample-" + std::to_string(i), cost);
    const double oneHash = clock.nsecsElapsed() / 1e9 / samples;
    return hashes * oneHash / QThread::idealThreadCount();
}

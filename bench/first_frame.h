#pragma once

#include <QString>
#include <QStringList>

// How long a program takes from its spawn to the first frame it draws on an X
// display, seen from outside: the first damage (drawing) reported by the X server
// on any window the program creates. Nothing in the program is instrumented.
namespace first_frame {

struct Timing {
    double seconds;
    double peakMiB;  // the program's VmHWM at that frame
};

// Runs `program` with `arguments` in `workingDirectory` on `display` (a running X
// server with the DAMAGE extension, and no other client creating windows), and
// kills it once it has drawn. Throws when nothing is drawn within a minute.
Timing measure(const QString &display, const QString &program, const QStringList &arguments,
               const QString &workingDirectory);

}  // namespace first_frame

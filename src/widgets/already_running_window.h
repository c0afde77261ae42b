#pragma once

class QString;

// What a second start in the working directory of a running Marevo shows instead of
// the app: a small window that says so, leaving the running one as it is. Returns
// the exit status once the window is closed ("OK", Enter, Escape or the desktop).
int showAlreadyRunningWindow(const QString &workingDirectory);

#include "platform/diagnostics.h"

#include <cstdio>
#include <mutex>
#include <string>

void printDiagnostic(std::string_view line) {
    static std::mutex mutex;
    std::string text(line);
    for (char &c : text) {
        if (c == '\n' || c == '\r') c = ' ';  // one line per call, whatever the text holds
    }
    text += '\n';
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

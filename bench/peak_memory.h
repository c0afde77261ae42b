#pragma once

#include <fstream>
#include <string>

// The process's peak resident memory (VmHWM), which the kernel lets a process reset
// to its current resident size, so the peak of one phase can be read on its own.
namespace peak_memory {

inline void reset() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A memory figure of `pid` ("self" for this process) in MiB: "VmHWM" the peak,
// "VmRSS" the present resident size; -1 when it cannot be read.
inline double mebibytes(const std::string &field = "VmHWM", const std::string &pid = "self") {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return -1;
}

}  // namespace peak_memory

#pragma once

#include <cstdlib>
#include <fstream>

// Lets `perf record --control fifo:CTL -D -1` profile one phase of the benchmark alone:
// when SYNC_BENCH_PERF_CONTROL names perf's control fifo, the phase is bracketed with
// "enable" and "disable" commands on it.
class ProfiledPhase {
public:
    ProfiledPhase() { command("enable"); }
    ~ProfiledPhase() { command("disable"); }
    ProfiledPhase(const ProfiledPhase &) = delete;
    ProfiledPhase &operator=(const ProfiledPhase &) = delete;

private:
    static void command(const char *word) {
        if (const char *fifo = std::getenv("SYNC_BENCH_PERF_CONTROL")) std::ofstream(fifo) << word << '\n';
    }
};

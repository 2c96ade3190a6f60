// The three readings every benchmark program takes of itself, the bare ones
// included (this header needs nothing of the game's): the monotonic clock,
// the CPU time of all its threads, its peak resident memory.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace bench {

// Monotonic clock, nanoseconds; the same clock in every process.
inline int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// CPU time of every thread of this process so far (user and system),
// milliseconds.
inline double cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// This process's peak resident memory so far (VmHWM), kilobytes.
inline long peak_kb() {
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word)
        if (word == "VmHWM:" && in >> word) return std::atol(word.c_str());
    return 0;
}

}  // namespace bench

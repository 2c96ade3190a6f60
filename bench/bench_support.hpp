// What the benchmarks share: SDL's video started the way the program starts
// it, the device the game asks for, a few statistics, and the machine's CPU
// steal. The game's window is shell::harness_window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/api/d3d8.hpp"

namespace bench {

// Starts SDL's video as the program does (X11 when only DISPLAY is set);
// answers false, with the cause on standard error, when there is no display.
bool open_display();

// The device the game asks for on the window: full screen, 1024x768,
// R5G6B5 with D16 depth, no vertical sync.
d3d::D3DPRESENT_PARAMETERS game_present_parameters(uint32_t window);

// Monotonic clock, nanoseconds.
int64_t now_ns();

double median(std::vector<double> values);

// Ticks of all CPUs from /proc/stat: total and stolen by the hypervisor.
struct cpu_ticks {
    uint64_t total = 0;
    uint64_t steal = 0;
};
cpu_ticks read_cpu_ticks();
// "CPU steal 0.3% (12 of 4000 ticks over all CPUs)" between two readings,
// with a warning when it is above 2%.
std::string steal_between(const cpu_ticks& before, const cpu_ticks& after);

}  // namespace bench

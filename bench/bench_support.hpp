// What the benchmarks share: SDL's video started the way the program starts
// it, the device the game asks for, a few statistics, the machine's CPU
// steal, child runs that answer one line, and the readings of measure.hpp. The game's window is harness::harness_window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "d3d/d3d8.hpp"
#include "measure.hpp"

namespace bench {

// Starts SDL's video as the program does (X11 when only DISPLAY is set);
// answers false, with the cause on standard error, when there is no display.
bool open_display();

// The device the game asks for on the window: full screen, 1024x768,
// R5G6B5 with D16 depth, no vertical sync.
d3d::D3DPRESENT_PARAMETERS game_present_parameters(uint32_t window);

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

// What a child run answered: the line it wrote to the descriptor it was
// given, and the monotonic time just before it was spawned.
struct child_answer {
    std::string line;
    int64_t spawned_at = 0;
};
// Spawns `args` (args[0] the program) with the write end of a pipe in
// place of the text "{fd}" among them, reads the one line the child writes
// there and waits for its end; answers nothing, with the cause on standard
// error, when it fails, says nothing within a minute or ends badly.
std::optional<child_answer> run_child(std::vector<std::string> args);

}  // namespace bench

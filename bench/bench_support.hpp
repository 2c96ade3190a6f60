// What the benchmarks share: SDL's video started the way the program starts
// it, the real main window with the help box closed at once and a hook at
// every frame, a few statistics, and the machine's CPU steal.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/api/d3d8.hpp"
#include "platform/sdl/sdl_windowing.hpp"

namespace bench {

// Starts SDL's video as the program does (X11 when only DISPLAY is set);
// answers false, with the cause on standard error, when there is no display.
bool open_display();

// The SDL main window the game runs on, as the program makes it, except
// that the help box is closed the moment it would open (a harness answering
// it at once). Every other box is shown as usual. The frame hook runs at the
// event pump that ends each frame of the game's loop, after its Present, with
// the frame's number (1 for the first).
class game_window : public platform::sdl_windowing {
public:
    void on_frame(std::function<void(int64_t frame)> hook) { frame_hook_ = std::move(hook); }
    void message_box(const std::string& text, const std::string& title) override;
    void pump_events() override;
    // The pump itself, without the hook (for loops of the benchmark's own).
    void pump_only() { platform::sdl_windowing::pump_events(); }
    // Whether the window has taken the whole 1024x768 screen.
    bool covers_screen() const;

private:
    std::function<void(int64_t)> frame_hook_;
    int64_t frames_ = 0;
    bool in_hook_ = false;
};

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
// "steal 0.3% of CPU time (12 of 4000 ticks)" between two readings.
std::string steal_between(const cpu_ticks& before, const cpu_ticks& after);

}  // namespace bench

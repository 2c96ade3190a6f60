// One run of the game as the same source builds it for each system, for
// bench/windows_linux.sh to set the Windows build under Wine against the
// Linux one: the real window and OpenGL device with the help box closed at
// once, then the game's frame loop on the recording device. Only the
// standard library's steady clock, so that the program is the same on both.
//
//   bench_systems [--frames N] [--headless-frames N] [--device system]
//
// With --device system the real window draws with the program's own device
// (on Windows Direct3D 9) instead of OpenGL: bench/d3d9_opengl.sh sets the
// two against each other.
//
// Prints one line, times in milliseconds:
//   main_to_first_frame F frame_median M headless_frame_median H main_to_end E
// F: main() to the first Present returned (the help box closed at once);
// M: median interval between frames at rest once the screen is covered;
// H: median frame of the game's loop on the recording device, a drag step
//    of a slice in every frame (the model's and the loop's own work);
// E: main() to the line, for the caller to take from its own wall time.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "d3d/backend.hpp"
#include "harness/harness_window.hpp"
#include "harness/headless_game.hpp"
#include "platform/headless/headless_windowing.hpp"
#include "platform/windowing.hpp"
#include "shell/zarvo.hpp"

namespace {

using steady = std::chrono::steady_clock;

double ms_between(steady::time_point a, steady::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double median_of(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long long count_argument(int argc, char** argv, const std::string& name, long long fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name) return std::atoll(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const steady::time_point started = steady::now();
    const long long frames = count_argument(argc, argv, "--frames", 300);
    const long long headless_frames = count_argument(argc, argv, "--headless-frames", 2000);

    // The real window: the first frame, then frames at rest once the
    // screen is covered.
    double first_frame_ms = 0;
    std::vector<double> intervals;
    int status = 0;
    std::filesystem::path data;  // the program's folder, where the game's files lie
    {
        harness::harness_window window;
        data = window.app_path();
        const bool system_device = argc >= 3 && std::string(argv[argc - 2]) == "--device" &&
                                   std::string(argv[argc - 1]) == "system";
        d3d::install_backend(system_device ? harness::system_backend_on(window) : harness::gl_backend_on(window));
        int64_t covered_at = 0;
        steady::time_point last;
        window.on_frame([&](int64_t n) {
            const steady::time_point now = steady::now();
            if (n == 1) first_frame_ms = ms_between(started, now);
            if (covered_at != 0) intervals.push_back(ms_between(last, now));
            if (covered_at == 0 && window.covers_screen()) covered_at = n;
            last = now;
            if (static_cast<long long>(intervals.size()) >= frames || n > frames + 5000) Zarvo::running = 0;
        });
        status = Zarvo::run(window);
    }
    if (status != 0 || intervals.empty()) {
        std::cerr << "bench_systems: the game ended with status " << status << " after " << intervals.size()
                  << " frames at rest" << std::endl;
        return 1;
    }

    // The game's loop on the recording device: a drag of slice 0 up and
    // down, one step a frame.
    std::vector<double> headless;
    {
        using hw = platform::headless_windowing;
        harness::headless_game game(data);
        game.device().set_logging(false);
        steady::time_point last;
        float y = 5760;
        game.on_frame([&](int64_t n) {
            const steady::time_point now = steady::now();
            if (n > 2) headless.push_back(ms_between(last, now));
            last = now;
            if (n == 1) game.window().post(hw::mouse_down_twips(platform::button_left, 0, 7680, y));
            y += (n / 40) % 2 ? 30.0f : -30.0f;
            game.window().post(hw::mouse_move_twips(platform::button_left, 0, 7680, y));
            if (n >= headless_frames) game.press_escape();
        });
        status = game.run();
    }
    if (status != 0) {
        std::cerr << "bench_systems: the headless game ended with status " << status << std::endl;
        return 1;
    }
    std::cout << "main_to_first_frame " << first_frame_ms << " frame_median " << median_of(intervals)
              << " headless_frame_median " << median_of(headless) << " main_to_end "
              << ms_between(started, steady::now()) << std::endl;
    return 0;
}

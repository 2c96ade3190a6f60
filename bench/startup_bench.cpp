// Start-up and memory: from process start to the first presented frame, and
// the peak resident memory, of the game against a floor program that only
// opens the same window and device and presents one cleared frame.
//
//   bench_startup [--runs N]        N runs of each (60), alternating
//   bench_startup --child game FD   one run of the game: the help box closed
//                                   at once, some frames with a quarter turn
//                                   once the screen is covered, then Esc; the
//                                   first Present's time and the peak memory
//                                   written to FD at the end
//   bench_startup --child floor FD  one run of the floor program
//
// Both children are this program, so loading and linking cost them the
// same; the time runs from just before the spawn (the parent's clock) to
// the moment the first Present has returned (the child's; the monotonic
// clock is the same for both). Peak memory is the child's maximum resident
// set (VmHWM) at its end.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.hpp"
#include "measure.hpp"
#include "harness/harness_window.hpp"
#include "d3d/gl/gl_device.hpp"
#include "d3d/backend.hpp"
#include "input/mouse.hpp"
#include "model/flash_rotate.hpp"
#include "shell/zarvo.hpp"

namespace {

// The child's one line: when its first frame was presented, and its peak
// resident memory by then or by its end.
void report(int fd, int64_t first_frame) {
    const std::string line = std::to_string(first_frame) + " " + std::to_string(bench::peak_kb()) + "\n";
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::perror("bench_startup: write");
    close(fd);
}

int child_game(int fd) {
    harness::harness_window window;
    d3d::install_backend(harness::gl_backend_on(window));
    int64_t covered_at = 0, first_frame = 0;
    window.on_frame([&](int64_t n) {
        if (n == 1) first_frame = bench::now_ns();
        if (covered_at == 0 && window.covers_screen()) covered_at = n;
        // Once the screen is covered: a quarter turn of slice 0, ten steps
        // as the drag makes them, then a few more frames.
        if (covered_at != 0 && n == covered_at + 10) {
            const int16_t one = 1;
            for (int i = 0; i < 10; ++i) {
                flash_rotate::step_sign = 1;
                mouse::count_turn_step();
                flash_rotate::rotate_slice_step(one, one, one);
            }
        }
        if ((covered_at != 0 && n >= covered_at + 40) || n > 5000) {
            report(fd, first_frame);
            Zarvo::running = 0;
        }
    });
    return Zarvo::run(window);
}

int child_floor(int fd) {
    harness::harness_window window;
    d3d::install_backend(harness::gl_backend_on(window));
    platform::window_events events;
    events.load = [&] {
        window.show_window();
        auto root = d3d::create_dx_root();
        auto direct3d = root->Direct3DCreate();
        const uint32_t handle = window.window_handle();
        d3d::D3DPRESENT_PARAMETERS p = bench::game_present_parameters(handle);
        auto device = direct3d->CreateDevice(d3d::D3DADAPTER_DEFAULT, d3d::D3DDEVTYPE_HAL, handle,
                                             d3d::D3DCREATE_SOFTWARE_VERTEXPROCESSING, p);
        device->Clear(0, nullptr, d3d::D3DCLEAR_TARGET | d3d::D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->Present(nullptr, nullptr, 0, nullptr);
        report(fd, bench::now_ns());
        device.reset();
        direct3d.reset();
        root.reset();
        window.unload_window();
        window.end_process(0);
    };
    return window.run({}, events);
}

struct run_result {
    double startup_ms = 0;
    double peak_mb = 0;
};

bool run_child(const char* self, const char* kind, run_result& result) {
    const auto answer = bench::run_child({self, "--child", kind, "{fd}"});
    if (!answer) return false;
    int64_t first_frame = 0;
    long peak = 0;
    std::istringstream(answer->line) >> first_frame >> peak;
    result.startup_ms = static_cast<double>(first_frame - answer->spawned_at) / 1e6;
    result.peak_mb = static_cast<double>(peak) / 1024.0;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--child") {
        const std::string kind = argv[2];
        const int fd = std::atoi(argv[3]);
        if (!bench::open_display()) return 1;
        if (kind == "game") return child_game(fd);
        if (kind == "floor") return child_floor(fd);
        return 2;
    }
    int runs = 60;
    if (argc == 3 && std::string(argv[1]) == "--runs") runs = std::atoi(argv[2]);
    else if (argc != 1) {
        std::cerr << "usage: bench_startup [--runs N]" << std::endl;
        return 2;
    }
    if (runs < 1) return 2;
    const std::string self = std::string("/proc/self/exe");
    char path[4096];
    const ssize_t n = readlink(self.c_str(), path, sizeof path - 1);
    if (n <= 0) return 1;
    path[n] = 0;

    std::vector<double> game_ms, floor_ms, game_mb, floor_mb;
    const bench::cpu_ticks before = bench::read_cpu_ticks();
    for (int i = 0; i < runs; ++i) {
        // Which goes first alternates, so that neither always follows the other.
        const char* order[2] = {"game", "floor"};
        if (i % 2) std::swap(order[0], order[1]);
        for (const char* kind : order) {
            run_result r;
            if (!run_child(path, kind, r)) return 1;
            const bool game = std::string(kind) == "game";
            (game ? game_ms : floor_ms).push_back(r.startup_ms);
            (game ? game_mb : floor_mb).push_back(r.peak_mb);
        }
    }
    const bench::cpu_ticks after = bench::read_cpu_ticks();
    const double gs = bench::median(game_ms), fs = bench::median(floor_ms);
    const double gm = bench::median(game_mb), fm = bench::median(floor_mb);
    std::printf("start-up: %d runs of each, alternating\n", runs);
    std::printf("  game  to first frame median %.1f ms (min %.1f)\n", gs, *std::min_element(game_ms.begin(), game_ms.end()));
    std::printf("  floor to first frame median %.1f ms (min %.1f)\n", fs, *std::min_element(floor_ms.begin(), floor_ms.end()));
    // Each pair ran back to back, so its difference carries less of the
    // machine's drift than the difference of the two medians.
    std::vector<double> pair_ms;
    for (size_t i = 0; i < game_ms.size(); ++i) pair_ms.push_back(game_ms[i] - floor_ms[i]);
    const double pair = bench::median(pair_ms);
    std::printf("  game - floor %+.1f ms (median of the pairs' differences %+.1f ms), ratio %.3f\n", gs - fs, pair,
                gs / fs);
    std::printf("peak resident memory: game median %.1f MB, floor median %.1f MB\n", gm, fm);
    std::printf("  game - floor %+.1f MB, ratio %.3f\n", gm - fm, gm / fm);
    std::printf("  %s\n", bench::steal_between(before, after).c_str());
    return 0;
}

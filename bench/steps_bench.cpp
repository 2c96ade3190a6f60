// One rotation step (the slice's vertices turned, nine buffers re-made and
// refilled) and one quarter turn (ten steps as the drag makes them and the
// commit), on the OpenGL device and, as the baseline, on the recording
// device with its log off: the game's own work without OpenGL's.
//
// Each is measured inside the running game, from its frame pump, as the
// mouse handlers run them: first on the headless game, then on the real
// window with the OpenGL device once it covers the screen. Google
// Benchmark flags (--benchmark_repetitions=...) are passed on.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "harness/harness_window.hpp"
#include "d3d/gl/gl_device.hpp"
#include "d3d/backend.hpp"
#include "graphics/initialize.hpp"
#include "input/mouse.hpp"
#include "model/flash_rotate.hpp"
#include "harness/headless_game.hpp"
#include "shell/zarvo.hpp"

namespace {

const int16_t one = 1;

// One drag step of slice 0, counted by the turn accumulator (the tenth of a
// run commits the quarter turn).
void drag_step() {
    flash_rotate::step_sign = 1;
    mouse::count_turn_step();
    flash_rotate::rotate_slice_step(flash_rotate::step_sign, one, one);
}

void rotation_step(benchmark::State& state) {
    flash_rotate::selected_slice = 0;
    flash_rotate::select_slice();
    for (auto _ : state) flash_rotate::rotate_slice_step(one, one, one);
}

void quarter_turn(benchmark::State& state) {
    flash_rotate::selected_slice = 0;
    flash_rotate::select_slice();
    flash_rotate::turn_steps = 0;
    flash_rotate::turn_direction = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) drag_step();
        if (flash_rotate::turn_steps != 0) state.SkipWithError("the ten steps did not commit a quarter turn");
    }
}

// The console table, and each benchmark's median kept for the summary.
class reporter : public benchmark::ConsoleReporter {
public:
    reporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> medians;  // microseconds
};

}  // namespace

int main(int argc, char** argv) {
    for (const char* device : {"recording", "opengl"}) {
        benchmark::RegisterBenchmark((std::string("rotation_step/") + device).c_str(), rotation_step)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((std::string("quarter_turn/") + device).c_str(), quarter_turn)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    reporter report;
    const bench::cpu_ticks before = bench::read_cpu_ticks();

    // The baseline: the game on the headless layers.
    {
        harness::headless_game game(ZARVO_DATA_DIR);
        game.device().set_logging(false);
        game.on_frame([&](int64_t frame) {
            if (frame == 1) benchmark::RunSpecifiedBenchmarks(&report, ".*/recording");
            game.press_escape();
        });
        if (game.run() != 0) {
            std::cerr << "bench_steps: the headless game failed: " << game.error_output() << std::endl;
            return 1;
        }
    }

    // The real thing: the OpenGL device on the main window.
    if (!bench::open_display()) return 1;
    harness::harness_window window;
    d3d::install_backend(harness::gl_backend_on(window));
    std::string renderer;
    window.on_frame([&](int64_t frame) {
        if (window.covers_screen() || frame > 5000) {
            renderer = d3d::gl::describe(*initialize::device);
            benchmark::RunSpecifiedBenchmarks(&report, ".*/opengl");
            Zarvo::running = 0;
        }
    });
    if (Zarvo::run(window) != 0) return 1;
    const bench::cpu_ticks after = bench::read_cpu_ticks();

    auto& m = report.medians;
    if (m.size() != 4) {
        std::cerr << "bench_steps: not every benchmark ran" << std::endl;
        return 1;
    }
    std::printf("steps on %s (medians of 7 repetitions):\n", renderer.c_str());
    std::printf("  rotation step: OpenGL %.1f us, recording device %.1f us, ratio %.2f\n", m["rotation_step/opengl"],
                m["rotation_step/recording"], m["rotation_step/opengl"] / m["rotation_step/recording"]);
    std::printf("  quarter turn:  OpenGL %.1f us, recording device %.1f us, ratio %.2f\n", m["quarter_turn/opengl"],
                m["quarter_turn/recording"], m["quarter_turn/opengl"] / m["quarter_turn/recording"]);
    std::printf("  %s\n", bench::steal_between(before, after).c_str());
    return 0;
}

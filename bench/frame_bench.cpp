// The frame: the game's own frame loop (27 cubies, the highlight pass, the
// overlay, Present, the event pump) against a floor loop of only Clear,
// Present and the pump on the same window and device, alternating in rounds.
//
//   bench_frame [--rounds N] [--frames M]   N rounds of M frames each (8, 500)
//   bench_frame --picture DIR               the picture of a few fixed states
//                                           (read-back target and screenshot)
//
// Times run from one pump to the next: a game frame is everything the loop
// does between two pumps, a floor frame the same with only Clear + Present.
// The ratio is what the game's drawing adds to the device's least frame;
// the floor of the scene itself, the same scene drawn the plain way, is
// bench_compare's (d).
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.hpp"
#include "measure.hpp"
#include "harness/harness_window.hpp"
#include "d3d/gl/gl_device.hpp"
#include "d3d/backend.hpp"
#include "graphics/initialize.hpp"
#include "input/mouse.hpp"
#include "model/flash_rotate.hpp"
#include "input/camera.hpp"
#include "shell/zarvo.hpp"

namespace {

constexpr int64_t warm_up_frames = 60;
constexpr int64_t cover_wait_frames = 5000;

struct frame_times {
    std::vector<double> game, floor;                 // milliseconds, frame by frame
    std::vector<double> game_rounds, floor_rounds;  // each round's median
};

// Runs the alternation from the frame hook; ends the game when done.
class alternation {
public:
    alternation(harness::harness_window& window, int rounds, int frames) : w_(window), rounds_(rounds), frames_(frames) {}

    void frame(int64_t n) {
        const int64_t now = bench::now_ns();
        if (!started_) {
            if (n > cover_wait_frames) throw std::runtime_error("the window never covered the screen");
            if (n < warm_up_frames || !w_.covers_screen()) return;
            started_ = true;
            renderer = d3d::gl::describe(*initialize::device);
            last_ = now;
            return;
        }
        round_.push_back(static_cast<double>(now - last_) / 1e6);
        last_ = now;
        if (static_cast<int>(round_.size()) < frames_) return;
        close_round(times.game, times.game_rounds);
        floor_round();
        if (++done_ == rounds_) {
            Zarvo::running = 0;
            return;
        }
        last_ = bench::now_ns();
    }

    frame_times times;
    std::string renderer;

private:
    void close_round(std::vector<double>& all, std::vector<double>& medians) {
        all.insert(all.end(), round_.begin(), round_.end());
        medians.push_back(bench::median(round_));
        round_.clear();
    }

    void floor_round() {
        auto& d = *initialize::device;
        int64_t last = bench::now_ns();
        for (int i = 0; i < frames_; ++i) {
            d.Clear(0, nullptr, d3d::D3DCLEAR_TARGET | d3d::D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
            d.Present(nullptr, nullptr, 0, nullptr);
            w_.pump_only();
            const int64_t now = bench::now_ns();
            round_.push_back(static_cast<double>(now - last) / 1e6);
            last = now;
        }
        close_round(times.floor, times.floor_rounds);
    }

    harness::harness_window& w_;
    int rounds_, frames_;
    bool started_ = false;
    int done_ = 0;
    int64_t last_ = 0;
    std::vector<double> round_;
};

std::string list(const std::vector<double>& v) {
    std::string s;
    char one[32];
    for (const double x : v) {
        std::snprintf(one, sizeof one, "%s%.3f", s.empty() ? "" : " ", x);
        s += one;
    }
    return s;
}

// A state of the game to take the picture of: set from the frame hook; the
// frame after shows it unless a tick moved the highlight meanwhile.
struct picture_state {
    const char* name;
    void (*set)();
    uint8_t flash;
};

void steps(int16_t slice, int count, int16_t sign) {
    flash_rotate::selected_slice = slice;
    flash_rotate::select_slice();
    const int16_t one = 1;
    for (int i = 0; i < count; ++i) {
        flash_rotate::step_sign = sign;
        mouse::count_turn_step();
        if (slice < 3) flash_rotate::rotate_slice_step(sign, one, one);
        else if (slice < 6) flash_rotate::rotate_slice_step(one, sign, one);
        else flash_rotate::rotate_slice_step(one, one, sign);
    }
}

const picture_state picture_states[] = {
    {"start", [] {}, 0},
    {"highlight2", [] {}, 2},
    {"half-turn-x", [] { steps(0, 5, 1); }, 3},
    {"orbit-z-turn",
     [] {
         steps(0, 5, 1);  // completes the turn above
         camera::camera_azimuth = 45;
         camera::camera_elevation = -0.7;
         camera::place_camera();
         steps(6, 8, -1);
     },
     4},
    {"quarter-turns",
     [] {
         steps(6, 2, -1);  // completes the turn above
         steps(3, 10, 1);
         steps(0, 15, -1);
     },
     1},
};

// Takes the picture of each state: the device's target as read back, and
// the screen as X shows it.
class pictures {
public:
    pictures(harness::harness_window& window, std::string dir) : w_(window), dir_(std::move(dir)) {}

    void frame(int64_t n) {
        if (n < warm_up_frames || !w_.covers_screen()) {
            if (n > cover_wait_frames) throw std::runtime_error("the window never covered the screen");
            return;
        }
        const picture_state& s = picture_states[next_];
        if (set_ && Zarvo::flash_frame == s.flash) {
            save(s.name);
            set_ = false;
            if (++next_ == std::size(picture_states)) {
                Zarvo::running = 0;
                return;
            }
        }
        if (!set_) {
            picture_states[next_].set();
            set_ = true;
        }
        Zarvo::flash_frame = picture_states[next_].flash;
    }

private:
    void save(const std::string& name) {
        const std::vector<uint16_t> target = d3d::gl::read_target(*initialize::device);
        std::ofstream out(dir_ + "/" + name + ".target", std::ios::binary);
        out.write(reinterpret_cast<const char*>(target.data()), static_cast<std::streamsize>(target.size() * 2));
        const std::string shot = "import -window root -depth 8 rgb:" + dir_ + "/" + name + ".screen";
        if (std::system(shot.c_str()) != 0) throw std::runtime_error("cannot take a screenshot: " + shot);
        std::cout << "picture " << name << std::endl;
    }

    harness::harness_window& w_;
    std::string dir_;
    size_t next_ = 0;
    bool set_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 8, frames = 500;
    std::string picture_dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (a == "--picture" && i + 1 < argc) picture_dir = argv[++i];
        else {
            std::cerr << "usage: bench_frame [--rounds N] [--frames M] | --picture DIR" << std::endl;
            return 2;
        }
    }
    if (rounds < 1 || frames < 2) {
        std::cerr << "bench_frame: --rounds must be at least 1 and --frames at least 2" << std::endl;
        return 2;
    }
    if (!bench::open_display()) return 1;

    harness::harness_window window;
    d3d::install_backend(harness::gl_backend_on(window));
    alternation timing(window, rounds, frames);
    pictures shots(window, picture_dir);
    std::string failure;
    window.on_frame([&](int64_t n) {
        try {
            picture_dir.empty() ? timing.frame(n) : shots.frame(n);
        } catch (const std::exception& e) {
            failure = e.what();
            Zarvo::running = 0;
        }
    });
    const bench::cpu_ticks before = bench::read_cpu_ticks();
    const int status = Zarvo::run(window);
    const bench::cpu_ticks after = bench::read_cpu_ticks();
    if (!failure.empty() || status != 0) {
        std::cerr << "bench_frame: " << (failure.empty() ? "the game ended with status " + std::to_string(status) : failure)
                  << std::endl;
        return 1;
    }
    if (!picture_dir.empty()) return 0;

    const frame_times& t = timing.times;
    const double game = bench::median(t.game), floor = bench::median(t.floor);
    std::printf("frame: %d rounds of %d frames each, alternating, at 1024x768 on %s\n", rounds, frames,
                timing.renderer.c_str());
    std::printf("  game frame  median %.3f ms over %zu frames; round medians %s\n", game, t.game.size(),
                list(t.game_rounds).c_str());
    std::printf("  floor frame median %.3f ms over %zu frames; round medians %s\n", floor, t.floor.size(),
                list(t.floor_rounds).c_str());
    // Each game round against the floor round right after it: a burst of
    // load on the host then slows both sides of a pair alike.
    std::vector<double> pairs;
    for (size_t i = 0; i < t.game_rounds.size() && i < t.floor_rounds.size(); ++i)
        pairs.push_back(t.game_rounds[i] / t.floor_rounds[i]);
    const double ratio = bench::median(pairs);
    std::printf("  ratio game/floor %.3f, median of the rounds' ratios %s (of all frames' medians %.3f)\n", ratio,
                list(pairs).c_str(), game / floor);
    std::printf("  %s\n", bench::steal_between(before, after).c_str());
    return 0;
}

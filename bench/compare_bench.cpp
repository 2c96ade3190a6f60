// The game against the bare programs (bench/bare.cpp): (a) clear + swap,
// (b) the game's picture as one textured quad into the window, (c) the same
// through a 1024x768 RGB565 + D16 target, (d) the game's scene drawn the
// plain way into the same target (the 27 cubies, the nine of the slice
// again at equal depth, the framing picture). Each round runs one process
// of each, and one of the game, in an order that turns from round to round;
// each process times its frames once the screen is covered and reports its
// start-up (process start to first frame presented, from the parent's
// clock) and its peak resident memory. Every figure is given as the median
// of the rounds' ratios to (a), to (c) and to (d), for each llvmpipe
// thread count; the last lines say what stands: the game's frame against
// (d), the same scene drawn plainly, and its peak memory against (c), the
// finished picture through the same target.
//
//   bench_compare --picture FILE [--rounds R] [--frames M] [--threads LIST]
//       FILE: the game's picture (bench_frame --picture DIR gives
//       DIR/start.target); R rounds (6) of M frames (200); LIST the values
//       of LP_NUM_THREADS, "default" for it unset (1,4,default). The scene
//       for (d) is the game's first frame on the recording device, from the
//       data beside the program, written beside FILE as FILE.scene
//   bench_compare --child FD FRAMES
//       one run of the game; the help box closed at once, then, once the
//       screen is covered, FRAMES game frames and FRAMES frames of the
//       device's own Clear + Present
#include <SDL.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "measure.hpp"
#include "d3d/d3d8.hpp"
#include "d3d/backend.hpp"
#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "harness/harness_window.hpp"
#include "harness/headless_game.hpp"
#include "model/flash_rotate.hpp"
#include "shell/zarvo.hpp"

namespace {

constexpr int settle_frames = 30;

// The harness window, noting when the game asked for its help box.
class timed_window : public harness::harness_window {
public:
    void message_box(const std::string& text, const std::string& title) override {
        if (help_asked_at == 0) help_asked_at = bench::now_ns();
        harness::harness_window::message_box(text, title);
    }
    int64_t help_asked_at = 0;
};

struct timed_frames {
    double median_ms = 0, cpu_ms = 0;
};

// Times `frames` calls of `one`; `one` ends with the pump.
template <typename Frame>
timed_frames time_frames(int frames, Frame&& one) {
    std::vector<double> times;
    const double cpu = bench::cpu_ms();
    int64_t last = bench::now_ns();
    for (int i = 0; i < frames; ++i) {
        one();
        const int64_t now = bench::now_ns();
        times.push_back(static_cast<double>(now - last) / 1e6);
        last = now;
    }
    return {bench::median(times), (bench::cpu_ms() - cpu) / frames};
}

int child_game(int fd, int frames) {
    timed_window window;
    d3d::install_backend(harness::gl_backend_on(window));
    int64_t first_frame = 0, settled = 0, last = 0;
    std::vector<double> times;
    double cpu = 0;
    bool failed = false;
    window.on_frame([&](int64_t n) {
        const int64_t now = bench::now_ns();
        if (n == 1) first_frame = now;
        if (n > 5000) failed = true;
        if (settled < settle_frames || failed) {
            settled = window.covers_screen() ? settled + 1 : 0;
            last = now;
            cpu = bench::cpu_ms();
            if (failed) Zarvo::running = 0;
            return;
        }
        times.push_back(static_cast<double>(now - last) / 1e6);
        last = now;
        if (static_cast<int>(times.size()) < frames) return;
        const timed_frames game{bench::median(times), (bench::cpu_ms() - cpu) / frames};
        auto& d = *initialize::device;
        const timed_frames device = time_frames(frames, [&] {
            d.Clear(0, nullptr, d3d::D3DCLEAR_TARGET | d3d::D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
            d.Present(nullptr, nullptr, 0, nullptr);
            window.pump_only();
        });
        std::ostringstream line;
        line << first_frame << ' ' << game.median_ms << ' ' << game.cpu_ms << ' ' << bench::peak_kb() << ' '
             << window.help_asked_at << ' ' << device.median_ms << ' ' << device.cpu_ms << '\n';
        const std::string text = line.str();
        if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) failed = true;
        Zarvo::running = 0;
    });
    const int status = Zarvo::run(window);
    return failed ? 1 : status;
}

// What one run gave: frame ms, CPU ms per frame, start-up ms, peak MB.
using figures = std::array<double, 4>;
constexpr const char* figure_names[] = {"frame", "CPU/frame", "start-up", "peak mem"};

enum program { clear_swap, quad, offscreen, plain_scene, game, device_floor, program_count };
constexpr int programs_a_round = 5;  // all but the device's floor, measured inside the game's run
constexpr const char* program_names[] = {"(a) clear+swap", "(b) quad", "(c) quad via target",
                                         "(d) scene, plainly", "game", "device Clear+Present"};

// The picture file that the log's CreateTextureFromFileEx made `texture`
// from, and the colour key it asked for (0xRRGGBB; -1 for none).
struct picture_file {
    std::string path;
    long key = -1;
};
picture_file file_of(const std::vector<std::string>& log, const std::string& texture) {
    const std::string call = "CreateTextureFromFileEx(", made = ") -> " + texture;
    for (const std::string& e : log) {
        if (e.rfind(call, 0) != 0 || e.size() < made.size() || e.compare(e.size() - made.size(), made.size(), made) != 0)
            continue;
        const size_t path_end = e.find(", ", call.size()), last = e.rfind(", ", e.size() - made.size());
        const long key = std::atol(e.substr(last + 2, e.size() - made.size() - last - 2).c_str());
        return {e.substr(call.size(), path_end - call.size()), key == 0 ? -1 : (key & 0xFFFFFF)};
    }
    throw std::runtime_error("no picture file for " + texture + " in the call log");
}

// The scene of the game's first frame, from its run on the recording device
// with the data in `app_dir`, written for bench_bare scene: the transform
// (the world is the identity), the cubies' vertices as their buffers hold
// them, the nine drawn again, the files of the three pictures bound.
bool write_scene(const std::string& app_dir, const std::string& path) {
    harness::headless_game run(app_dir);
    std::ostringstream out;
    out.precision(9);
    run.on_frame([&](int64_t frame) {
        if (frame != 1) return;
        const auto& rec = run.device();
        const d3d::D3DMATRIX &v = initialize::view_matrix, &p = initialize::projection_matrix;
        out << "transform";
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += v.m[r][k] * p.m[k][c];
                out << ' ' << sum;
            }
        constexpr int per_cubie = geometry_data::vertices_per_cubie;
        const auto cubie = [&](int i) {
            const std::vector<uint8_t>& bytes = rec.buffer_bytes(rec.id_of(initialize::cubie_buffers[i]));
            for (int n = 0; n < per_cubie; ++n) {
                geometry_data::cube_vertex x{};
                std::memcpy(&x, bytes.data() + static_cast<size_t>(n) * sizeof x, sizeof x);
                out << x.x << ' ' << x.y << ' ' << x.z << ' ' << x.diffuse << ' ' << x.tu << ' ' << x.tv << '\n';
            }
        };
        out << "\nvertices " << (geometry_data::cubie_count + 9) * per_cubie << '\n';
        for (int i = 0; i < geometry_data::cubie_count; ++i) cubie(i);
        for (int j = 0; j <= 8; ++j) cubie(flash_rotate::slice_cubies[j]);
        out << "again " << geometry_data::cubie_count * per_cubie << ' ' << 9 * per_cubie << '\n';
        const picture_file plain = file_of(rec.log(), rec.name_of(initialize::cubie_textures[0]));
        const picture_file highlight = file_of(rec.log(), rec.name_of(initialize::cubie_textures[Zarvo::flash_frame]));
        const picture_file frame_picture = file_of(rec.log(), rec.name_of(initialize::frame_texture));
        out << "plain " << plain.path << "\nhighlight " << highlight.path << "\nframe " << frame_picture.path << ' '
            << frame_picture.key << '\n';
    });
    if (run.run_frames(1) != 0 || out.str().empty()) {
        std::cerr << "bench_compare: the game's first frame on the recording device failed: " << run.error_output()
                  << std::endl;
        return false;
    }
    std::ofstream file(path);
    file << out.str();
    return static_cast<bool>(file);
}

struct series {
    std::vector<figures> runs[program_count];
    std::vector<double> help_asked_ms, help_to_frame_ms;
};

bool run_one(program p, const std::string& self, const std::string& bare, const std::string& picture,
             const std::string& scene, int frames, series& out) {
    static const char* modes[] = {"clear", "quad", "offscreen", "scene"};
    std::vector<std::string> args;
    if (p == game) args = {self, "--child", "{fd}", std::to_string(frames)};
    else args = {bare, modes[p], "{fd}", std::to_string(frames)};
    if (p == quad || p == offscreen) args.push_back(picture);
    if (p == plain_scene) args.push_back(scene);
    const auto answer = bench::run_child(args);
    if (!answer) return false;
    std::istringstream in(answer->line);
    int64_t first_frame = 0, help_asked = 0;
    double frame_ms = 0, cpu_ms = 0, device_ms = 0, device_cpu = 0;
    long peak = 0;
    in >> first_frame >> frame_ms >> cpu_ms >> peak;
    const double startup = static_cast<double>(first_frame - answer->spawned_at) / 1e6;
    out.runs[p].push_back({frame_ms, cpu_ms, startup, static_cast<double>(peak) / 1024.0});
    if (p == game) {
        in >> help_asked >> device_ms >> device_cpu;
        out.runs[device_floor].push_back({device_ms, device_cpu, 0, 0});
        out.help_asked_ms.push_back(static_cast<double>(help_asked - answer->spawned_at) / 1e6);
        out.help_to_frame_ms.push_back(static_cast<double>(first_frame - help_asked) / 1e6);
    }
    return true;
}

double median_of(const std::vector<figures>& runs, size_t figure) {
    std::vector<double> v;
    for (const figures& f : runs) v.push_back(f[figure]);
    return bench::median(v);
}

// The median over the rounds of the game's figure over the reference's.
double median_ratio(const series& s, program over, program reference, size_t figure) {
    std::vector<double> v;
    for (size_t i = 0; i < s.runs[over].size() && i < s.runs[reference].size(); ++i)
        v.push_back(s.runs[over][i][figure] / s.runs[reference][i][figure]);
    return bench::median(v);
}

void print(const series& s, const std::string& threads, int rounds, int frames, const SDL_Rect& screen) {
    std::printf("%dx%d screen, LP_NUM_THREADS=%s: %d rounds, %d timed frames a run\n", screen.w, screen.h,
                threads.c_str(), rounds, frames);
    std::printf("  %-27s %10s %10s %10s %10s\n", "medians", "frame ms", "CPU ms/fr", "start ms", "peak MB");
    for (int p = 0; p < program_count; ++p) {
        std::printf("  %-27s", program_names[p]);
        for (size_t f = 0; f < 4; ++f) {
            if (p == device_floor && f >= 2) std::printf(" %10s", "-");
            else std::printf(" %10.3f", median_of(s.runs[p], f));
        }
        std::printf("\n");
    }
    for (const program reference : {clear_swap, offscreen, plain_scene}) {
        for (const program p : {game, device_floor, quad, offscreen, plain_scene}) {
            if (p == reference || (reference != clear_swap && p != game)) continue;
            const std::string name = std::string(program_names[p]) + " / " + std::string(program_names[reference], 3);
            std::printf("  %-27s", name.c_str());
            for (size_t f = 0; f < 4; ++f) {
                if (p == device_floor && f >= 2) std::printf(" %10s", "-");
                else std::printf(" %9.3fx", median_ratio(s, p, reference, f));
            }
            std::printf("\n");
        }
    }
    // What stands: the frame against the same scene drawn plainly, the
    // memory against the finished picture through the same target.
    std::printf("  game frame %.3f x (d), CPU per frame %.3f x (d); peak memory %.3f x (c), %+.1f MB\n",
                median_ratio(s, game, plain_scene, 0), median_ratio(s, game, plain_scene, 1),
                median_ratio(s, game, offscreen, 3), median_of(s.runs[game], 3) - median_of(s.runs[offscreen], 3));
    std::printf("  game: process start -> help box %.1f ms, help box closed -> first frame %.1f ms\n",
                bench::median(s.help_asked_ms), bench::median(s.help_to_frame_ms));
}

std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> out;
    std::istringstream in(list);
    for (std::string one; std::getline(in, one, ',');) out.push_back(one);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--child") {
        if (!bench::open_display()) return 1;
        return child_game(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    int rounds = 6, frames = 200;
    std::string picture, threads = "1,4,default";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--rounds") rounds = std::atoi(argv[i + 1]);
        else if (a == "--frames") frames = std::atoi(argv[i + 1]);
        else if (a == "--threads") threads = argv[i + 1];
        else if (a == "--picture") picture = argv[i + 1];
        else picture.clear(), i = argc;
    }
    if (picture.empty() || rounds < 1 || frames < 2 || argc % 2 == 0) {
        std::cerr << "usage: bench_compare --picture FILE [--rounds R] [--frames M] [--threads 1,4,default]"
                  << std::endl;
        return 2;
    }
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0 || !bench::open_display()) return 1;
    path[n] = 0;
    const std::string self = path;
    const std::string here = self.substr(0, self.rfind('/') + 1);
    const std::string bare = here + "bench_bare";
    const std::string scene = picture + ".scene";
    const bool scene_written = write_scene(here, scene);
    SDL_Rect screen{};
    SDL_GetDisplayBounds(0, &screen);

    for (const std::string& t : split(threads)) {
        if (t == "default") unsetenv("LP_NUM_THREADS");
        else setenv("LP_NUM_THREADS", t.c_str(), 1);
        series s;
        const bench::cpu_ticks before = bench::read_cpu_ticks();
        for (int r = 0; r < rounds && scene_written; ++r) {
            // The order turns, so that none always follows another.
            for (int k = 0; k < programs_a_round; ++k) {
                const auto p = static_cast<program>((k + r) % programs_a_round);
                if (!run_one(p, self, bare, picture, scene, frames, s)) return 1;
            }
        }
        if (!scene_written) break;
        print(s, t, rounds, frames, screen);
        std::printf("  %s\n\n", bench::steal_between(before, bench::read_cpu_ticks()).c_str());
        std::fflush(stdout);
    }
    unsetenv("LP_NUM_THREADS");
    return scene_written ? 0 : 1;
}

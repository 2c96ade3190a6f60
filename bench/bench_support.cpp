/*
 * Starts SDL's video for the benchmarks, fills in the device parameters, and supplies the median,
 * CPU steal figures and child runs they report from. Steal is a difference of two readings, so a
 * caller takes one before and one after the measured work and hands both over for the text. A
 * child run passes a pipe's write end as a number in the arguments, and takes one line ending in a
 * newline plus exit status 0 as success.
 */
#include "bench_support.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

extern char** environ;

namespace bench {

bool open_display() {
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset.
    if (!(display && *display) && !(wayland && *wayland)) {
        std::cerr << "bench: no display is set (run under scripts/with-display.sh)" << std::endl;
        return false;
    }
    // As the program does: with only an X display named, X11 and no Wayland.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::cerr << "bench: the display does not answer: " << SDL_GetError() << std::endl;
        return false;
    }
    return true;
}

d3d::D3DPRESENT_PARAMETERS game_present_parameters(uint32_t window) {
    d3d::D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 1024;
    p.BackBufferHeight = 768;
    p.BackBufferFormat = d3d::D3DFMT_R5G6B5;
    p.BackBufferCount = 1;
    p.SwapEffect = d3d::D3DSWAPEFFECT_FLIP;
    p.hDeviceWindow = window;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = d3d::D3DFMT_D16;
    p.FullScreen_PresentationInterval = d3d::D3DPRESENT_INTERVAL_IMMEDIATE;
    return p;
}

// Works on its own copy, since nth_element reorders the values. With an even count, the lower
// middle value is the largest of those left before mid: {4, 1, 3, 2} puts 3 at mid, finds 2 before
// it and gives 2.5. An empty list gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    if (values.size() % 2 == 1) return *mid;
    const double upper = *mid;
    const double lower = *std::max_element(values.begin(), mid);
    return (lower + upper) / 2;
}

cpu_ticks read_cpu_ticks() {
    // cpu  user nice system idle iowait irq softirq steal guest guest_nice
    std::ifstream in("/proc/stat");
    std::string label;
    in >> label;
    cpu_ticks t;
    if (label != "cpu") return t;
    // Stops at steal: the kernel already counts guest time within user and nice, so adding those
    // columns would count it twice.
    uint64_t field[8] = {};
    for (uint64_t& f : field) in >> f;
    for (const uint64_t f : field) t.total += f;
    t.steal = field[7];
    return t;
}

std::string steal_between(const cpu_ticks& before, const cpu_ticks& after) {
    // The counts are unsigned, so the earlier reading must come first. 12 stolen of 4000 ticks
    // gives 0.30%; equal totals give 0 instead of a division by zero.
    const uint64_t total = after.total - before.total;
    const uint64_t steal = after.steal - before.steal;
    const double percent = total ? 100.0 * static_cast<double>(steal) / static_cast<double>(total) : 0.0;
    char text[192];
    // Above a few per cent the host is busy with others: rounds are slowed
    // unevenly and the ratios above say little.
    std::snprintf(text, sizeof text, "CPU steal %.2f%% (%llu of %llu ticks over all CPUs)%s", percent,
                  static_cast<unsigned long long>(steal), static_cast<unsigned long long>(total),
                  percent > 2.0 ? "; the host was busy: run again" : "");
    return text;
}

std::optional<child_answer> run_child(std::vector<std::string> args) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    // Must come before argv is built, because argv points into these strings and a later
    // assignment could move their text.
    for (std::string& a : args)
        if (a == "{fd}") a = std::to_string(fds[1]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end stays open in the child: its close-on-exec flag is
    // dropped by duplicating it onto itself.
    posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
    pid_t pid = 0;
    child_answer answer;
    answer.spawned_at = now_ns();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy has to go before reading: while it is open, a child that dies silently
    // would never bring end of file.
    close(fds[1]);
    // posix_spawn returns the error number itself, hence strerror(spawned) and not errno.
    if (spawned != 0) {
        close(fds[0]);
        std::cerr << "bench: cannot start " << args[0] << ": " << std::strerror(spawned) << std::endl;
        return std::nullopt;
    }
    bool answered = false;
    char buffer[512];
    // The 60 seconds apply to each wait, so a line arriving in pieces restarts them.
    for (pollfd wait_for{fds[0], POLLIN, 0}; !answered && poll(&wait_for, 1, 60'000) == 1;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        answer.line.append(buffer, static_cast<size_t>(n));
        answered = answer.line.back() == '\n';
    }
    close(fds[0]);
    // Without the kill, waitpid could block forever on a child that hangs.
    if (!answered) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!answered || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "bench: the run of " << args[0] << " " << (args.size() > 1 ? args[1] : "") << " failed (status "
                  << status << ")" << std::endl;
        return std::nullopt;
    }
    return answer;
}

}  // namespace bench

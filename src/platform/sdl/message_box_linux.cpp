// On Linux a box is shown by a fresh copy of the program, started for that
// box alone, which the game watches and ends when it has to.
//
// SDL's X11 box runs in a child that SDL forks from the calling process.
// Forked from the game, that child is a copy of a process with the OpenGL
// driver's threads in it, but only the forking thread runs on: should the
// display go away, Xlib's exit() runs the driver's exit handlers in the
// child, and they wait for locks and conditions of threads that are not
// there, for ever, with the game waiting for the child. And while SDL waits
// for its child, the game can neither obey the session's end nor take the
// box with it when it goes. So the game starts a new copy of its own file
// instead (posix_spawn of /proc/self/exe), which shows the box before its
// main() and before any thread exists, in a process group of its own that
// SDL's child joins; the game waits for it a few milliseconds at a time,
// pumping its own display connection, and on the session's end, or its own
// exit when the display breaks, kills the whole group first and reaps it.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/box_colours.hpp"
#include "platform/sdl/message_box.hpp"
#include "platform/sdl/session_end.hpp"
#include "platform/windowing.hpp"
#include "platform/wrap_lines.hpp"
#include "support/error.hpp"

extern char** environ;

namespace platform::sdl {
namespace {

// What the game hands the copy that shows a box, in its environment.
constexpr const char* title_variable = "ZARVO_BOX_TITLE";
constexpr const char* text_variable = "ZARVO_BOX_TEXT";
constexpr const char* colours_variable = "ZARVO_BOX_COLOURS";
constexpr const char* driver_variable = "ZARVO_BOX_DRIVER";
// When set, the file the copy appends each box's title and lines to, as it
// shows them: the tests read back what the player was shown.
constexpr const char* record_variable = "ZARVO_BOX_RECORD";
// The copy writes why its box could not be shown to this descriptor.
constexpr int reply_descriptor = 3;

[[noreturn]] void cannot_show(const std::string& why) {
    throw support::error(support::errc::invalid_argument, "cannot show the message box: " + why);
}

// ---- The copy that shows the box.

// Xlib's rectangle, as Xutf8TextExtents fills it.
struct x_rectangle {
    short x, y;
    unsigned short width, height;
};

// Measures text as SDL's X11 box does: in the font set it asks for (in the
// locale it sets), by Xlib's logical extents. Xlib is opened by name, as SDL
// opens it. Where no font set can be had, each character counts 16
// pixels, the widest the box's font draws one (W and m) on Xvfb.
class x_font_measure {
public:
    x_font_measure() {
        void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        const auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(library, "XOpenDisplay"));
        const auto create =
            reinterpret_cast<void* (*)(void*, const char*, char***, int*, char**)>(dlsym(library, "XCreateFontSet"));
        const auto free_list = reinterpret_cast<void (*)(char**)>(dlsym(library, "XFreeStringList"));
        extents_ = reinterpret_cast<int (*)(void*, const char*, int, x_rectangle*, x_rectangle*)>(
            dlsym(library, "Xutf8TextExtents"));
        void* display = open ? open(nullptr) : nullptr;
        if (!display || !create || !free_list || !extents_) return;
        char** missing = nullptr;
        int missing_count = 0;
        char* default_string = nullptr;
        // SDL's own font set for its X11 box. The copy ends with the box, and
        // the display and font set with it.
        font_set_ = create(display, "-*-*-medium-r-normal--*-120-*-*-*-*-*-*", &missing, &missing_count,
                           &default_string);
        if (missing) free_list(missing);
    }

    int operator()(std::string_view text) const {
        if (!font_set_) {
            int characters = 0;
            for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            return 16 * characters;
        }
        x_rectangle ink{}, logical{};
        extents_(font_set_, text.data(), static_cast<int>(text.size()), &ink, &logical);
        return logical.width;
    }

private:
    void* font_set_ = nullptr;
    int (*extents_)(void*, const char*, int, x_rectangle*, x_rectangle*) = nullptr;
};

SDL_MessageBoxColorScheme colours_from(const char* text) {
    SDL_MessageBoxColorScheme scheme{};
    char* at = const_cast<char*>(text ? text : "");
    for (SDL_MessageBoxColor& colour : scheme.colors) {
        for (Uint8* channel : {&colour.r, &colour.g, &colour.b}) {
            *channel = static_cast<Uint8>(std::strtoul(at, &at, 10));
            if (*at == ',') ++at;
        }
    }
    return scheme;
}

void reply(const std::string& why) {
    for (std::size_t done = 0; done < why.size();) {
        const ssize_t n = write(reply_descriptor, why.data() + done, why.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Shows the box the environment describes; answers the copy's status.
int show_in_this_copy(const char* text) {
    std::setlocale(LC_ALL, "");
    const char* title = std::getenv(title_variable);
    const char* driver = std::getenv(driver_variable);
    const char* record = std::getenv(record_variable);
    if (driver && *driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    const SDL_MessageBoxColorScheme colours = colours_from(std::getenv(colours_variable));
    const x_font_measure measure;
    const std::vector<std::string> lines =
        wrap_lines(text, box_text_width, [&measure](std::string_view s) { return measure(s); });
    std::string body = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) body += '\n' + lines[i];
    if (record && *record) {
        std::ofstream out(record, std::ios::app);
        out << "box " << (title ? title : "") << '\n';
        for (const std::string& line : lines) out << "| " << line << " |" << measure(line) << '\n';
    }
    const SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
    const SDL_MessageBoxData data{0, nullptr, title ? title : "", body.c_str(), 1, &ok, &colours};
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        reply(SDL_GetError());
        return 1;
    }
    return 0;
}

// Every program with the SDL windowing layer is also its own box: started
// by show_box() with the box's text in its environment, it shows the box
// as its static objects are made, before its main() runs, and ends when
// the box closes (without exit handlers: it has nothing to leave).
[[maybe_unused]] const bool started_as_box = [] {
    if (const char* text = std::getenv(text_variable)) std::_Exit(show_in_this_copy(text));
    return false;
}();

// ---- The game, waiting for the box.

// The copy showing the box right now (its process group), 0 for none.
volatile pid_t live_box = 0;

// Kills the box's whole group and waits for every process of it: SDL's
// child, left without its parent, has come to the game (a subreaper), so
// that none of them is left behind, not even unreaped.
void end_live_box() {
    const pid_t box = live_box;
    if (box <= 0) return;
    kill(-box, SIGKILL);
    while (waitpid(-box, nullptr, 0) > 0 || errno == EINTR) {
    }
    live_box = 0;
}

// The display breaking ends the game through Xlib's exit(): the box goes
// first.
extern "C" void end_live_box_at_exit() { end_live_box(); }

std::string colours_text(const SDL_MessageBoxColorScheme& scheme) {
    std::string text;
    for (const SDL_MessageBoxColor& c : scheme.colors) {
        for (const Uint8 channel : {c.r, c.g, c.b}) text += std::to_string(channel) + ",";
    }
    return text;
}

std::vector<std::string> copy_environment(const box_content& box) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        bool ours = false;
        for (const char* name : {title_variable, text_variable, colours_variable, driver_variable}) {
            ours = ours || (entry.rfind(name, 0) == 0 && entry.size() > std::strlen(name) && entry[std::strlen(name)] == '=');
        }
        if (!ours) entries.emplace_back(entry);
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    entries.push_back(std::string(title_variable) + "=" + box.title);
    entries.push_back(std::string(text_variable) + "=" + box.text);
    // The same colours whatever the screen's depth (box_colours.hpp).
    const bool shown = box.main_window && !(SDL_GetWindowFlags(box.main_window) & SDL_WINDOW_HIDDEN);
    entries.push_back(std::string(colours_variable) + "=" +
                      colours_text(box_colour_scheme_for_display(shown ? SDL_GetWindowDisplayIndex(box.main_window) : 0)));
    entries.push_back(std::string(driver_variable) + "=" + (driver ? driver : ""));
    return entries;
}

// Starts the copy in a process group of its own, with the session's
// signals at their defaults, its reply going to `reply_end`.
pid_t start_copy(const box_content& box, int reply_end) {
    std::vector<std::string> entries = copy_environment(box);
    std::vector<char*> environment;
    for (std::string& entry : entries) environment.push_back(entry.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, reply_end, reply_descriptor);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, number);
    posix_spawnattr_setsigdefault(&attributes, &signals);

    char name[] = "zarvo-box";
    char* arguments[] = {name, nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) cannot_show(std::string("cannot start the box's process: ") + std::strerror(failed));
    return pid;
}

std::string read_reply(int fd) {
    std::string text;
    char block[256];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n > 0) text.append(block, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) return text;
    }
}

}  // namespace

void show_box(const box_content& box) {
    static const bool at_exit = std::atexit(end_live_box_at_exit) == 0 && prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    (void)at_exit;
    int reply_pipe[2];
    if (pipe2(reply_pipe, O_CLOEXEC) != 0) cannot_show(std::string("no pipe: ") + std::strerror(errno));
    pid_t pid = 0;
    try {
        pid = start_copy(box, reply_pipe[1]);
    } catch (...) {
        close(reply_pipe[0]);
        close(reply_pipe[1]);
        throw;
    }
    close(reply_pipe[1]);
    live_box = pid;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            status = -1;
            break;
        }
        if (const int end = session_end_status()) {
            end_live_box();
            close(reply_pipe[0]);
            throw process_end{end};
        }
        // A display that has gone ends the game here (Xlib's exit), and the
        // box with it.
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    live_box = 0;
    const std::string why = read_reply(reply_pipe[0]);
    close(reply_pipe[0]);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        cannot_show(why.empty() ? "its process ended with status " + std::to_string(status) : why);
    }
}

}  // namespace platform::sdl

// On Linux a box is shown by a program of its own, zarvo-box, installed
// beside the game (box_program_linux.cpp), which the game starts for that
// box alone, watches, and ends when it has to.
//
// SDL's X11 box runs in a child that SDL forks from the calling process.
// Forked from the game, that child is a copy of a process with the OpenGL
// driver's threads in it, but only the forking thread runs on: should the
// display go away, Xlib's exit() runs the driver's exit handlers in the
// child, and they wait for locks and conditions of threads that are not
// there, for ever, with the game waiting for the child. And while SDL waits
// for its child, the game can neither obey the session's end nor take the
// box with it when it goes. So the game starts the box program instead
// (posix_spawn), which has no thread when SDL forks, in a process group of
// its own that SDL's child joins, and tells it the box on a pipe; the game
// waits for it a few milliseconds at a time, pumping its own display
// connection, and whenever the box program ends (the box closed, or the
// program killed), on the session's end, or at its own exit when the
// display breaks, it kills the whole group and reaps it.
#include <SDL.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/program_folder.hpp"
#include "platform/sdl/box_colours.hpp"
#include "platform/sdl/box_request.hpp"
#include "platform/sdl/box_trust.hpp"
#include "platform/sdl/message_box.hpp"
#include "platform/sdl/session_end.hpp"
#include "platform/windowing.hpp"
#include "support/error.hpp"

extern char** environ;

namespace platform::sdl {
namespace {

[[noreturn]] void cannot_show(const std::string& why) {
    throw support::error(support::errc::invalid_argument, "cannot show the message box: " + why);
}

// The box program showing the box right now (its process group), 0 for
// none.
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
    take_along_at_end(0);
}

// The display breaking ends the game through Xlib's exit(): the box goes
// first.
extern "C" void end_live_box_at_exit() { end_live_box(); }

// The two ends of a pipe, closed when done with.
struct pipe_ends {
    int read = -1;
    int write = -1;
    pipe_ends() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) cannot_show(std::string("no pipe: ") + std::strerror(errno));
        read = ends[0];
        write = ends[1];
    }
    ~pipe_ends() {
        close_read();
        close_write();
    }
    pipe_ends(const pipe_ends&) = delete;
    pipe_ends& operator=(const pipe_ends&) = delete;
    void close_read() {
        if (read >= 0) close(read);
        read = -1;
    }
    void close_write() {
        if (write >= 0) close(write);
        write = -1;
    }
};

// Puts the whole request into the pipe before the box program starts: the
// pipe holds it (a box's text is far below a pipe's 64 KiB), so the game
// never waits on the box program to read, and with the read end still the
// game's no write can fail for want of a reader.
void put_request(pipe_ends& request, const box_content& box) {
    // The same colours whatever the screen's depth (box_colours.hpp).
    const bool shown = box.main_window && !(SDL_GetWindowFlags(box.main_window) & SDL_WINDOW_HIDDEN);
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string bytes = box_request_bytes(
        {box.title, box.text, box_colour_scheme_for_display(shown ? SDL_GetWindowDisplayIndex(box.main_window) : 0),
         driver ? driver : ""});
    fcntl(request.write, F_SETFL, O_NONBLOCK);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(request.write, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) cannot_show("the box's text does not fit its pipe");
        done += static_cast<std::size_t>(n);
    }
    request.close_write();
}

// Starts the box program in a process group of its own, with the session's
// signals and SIGCHLD at their defaults, reading the request on its
// standard input and replying on its standard output.
pid_t start_box_program(const pipe_ends& request, const pipe_ends& reply) {
    const std::filesystem::path folder = program_folder();
    if (folder.empty()) cannot_show("the system does not name the game's folder, where zarvo-box lies");
    const std::string program = (folder / box_program_name).string();
    // The box program is the first file the game opens in its folder, and
    // textures/wtbk0.bmp the longest name there: a folder too long for the
    // system to open that by name is named as the cause here, before the
    // game starts.
    constexpr std::size_t longest_name_below = sizeof("/textures/wtbk0.bmp") - 1;
    if (folder.native().size() + longest_name_below >= PATH_MAX)
        cannot_show("the game's folder's name is " + std::to_string(folder.native().size()) +
                    " bytes long: this system opens no file whose name, folder and all, is " +
                    std::to_string(PATH_MAX) + " bytes or more, and the game's files need " +
                    std::to_string(longest_name_below) + " more; a folder with a shorter name serves");
    if (const std::string why = why_not_run(folder / box_program_name); !why.empty()) cannot_show(why);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, request.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, reply.write, STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (const int number : {SIGTERM, SIGINT, SIGHUP, SIGCHLD}) sigaddset(&signals, number);
    posix_spawnattr_setsigdefault(&attributes, &signals);

    // The game's process id: the box program ends at once when its parent
    // is not the game any more (box_program_linux.cpp).
    std::string name = box_program_name;
    std::string game = std::to_string(getpid());
    char* arguments[] = {name.data(), game.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) cannot_show(program + " does not start: " + std::strerror(failed));
    return pid;
}

std::string status_text(int status) {
    if (status == -1) return "cannot be waited for";
    if (WIFSIGNALED(status)) return std::string("was ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                                    strsignal(WTERMSIG(status)) + ")";
    return "ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

void show_box(const box_content& box) {
    static const bool at_exit = std::atexit(end_live_box_at_exit) == 0 && prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    (void)at_exit;
    // A session that ended before the box came ends the game before it.
    if (const int end = session_end_status()) throw process_end{end};
    pipe_ends request, reply;
    put_request(request, box);
    const pid_t pid = start_box_program(request, reply);
    request.close_read();
    reply.close_write();
    live_box = pid;
    take_along_at_end(pid);
    // The reply is read as it comes, never waited for: a process the box
    // program leaves behind (in a group of its own, out of the game's
    // reach) may hold the pipe open for ever.
    fcntl(reply.read, F_SETFL, O_NONBLOCK);
    std::string why;
    int status = 0;
    for (;;) {
        take_what_is_there(reply.read, why, longest_reply);
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            status = -1;
            break;
        }
        if (const int end = session_end_status()) {
            end_live_box();
            throw process_end{end};
        }
        // A display that has gone ends the game here (Xlib's exit), and the
        // box with it.
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    // Whatever the way the box program ended, what it started ends with it
    // (SDL's child of a box program killed from outside holds the reply's
    // pipe open, and its box up).
    end_live_box();
    take_what_is_there(reply.read, why, longest_reply);
    if (status == 0) return;
    // A box that failed because the display went away: the game's own
    // connection sees it now, and the game ends there (Xlib's exit) instead
    // of reporting the box it could not show in another.
    SDL_PumpEvents();
    cannot_show("zarvo-box " + (why.empty() ? status_text(status) : printable(why)));
}

}  // namespace platform::sdl

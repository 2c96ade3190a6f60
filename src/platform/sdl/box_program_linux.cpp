// zarvo-box: the program that shows one of the game's boxes on Linux
// (message_box_linux.cpp starts it, beside the game's own file). It reads
// the box's request on its standard input (box_request.hpp), shows the
// box with SDL's X11 box and ends when the player closes it, with status
// 0; when the box cannot be shown it writes why on its standard output
// and ends with status 1. It starts no thread of its own before SDL's box
// forks, and ends with the game (the one argument it is given is the
// game's process id).
#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_folder.hpp"
#include "platform/sdl/box_request.hpp"
#include "platform/windowing.hpp"
#include "platform/wrap_lines.hpp"

namespace {

using platform::sdl::box_request;

// Whether each box is recorded as it is shown, for the tests to read back
// what the player was shown: only in the tests' build of this program
// (zarvo-box-recording, ZARVO_BOX_RECORD=1), never in the one that ships.
constexpr bool keeps_record = ZARVO_BOX_RECORD != 0;

// How wide a line of a box's text may be drawn, in pixels: with the 23
// pixels SDL's X11 box leaves on either side (measured on Xvfb), a box at
// most 640 pixels wide, which an 800x600 screen shows whole.
constexpr int box_text_width = 640 - 2 * 23 - 14;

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
        // SDL's own font set for its X11 box. The box program ends with the
        // box, and the display and font set with it.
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

// This program's process id, for SDL's child to check its parent by.
pid_t box_program = 0;

extern "C" void end_with_the_box_program() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != box_program) _exit(1);
}

// Why the box could not be shown, on standard output: one line, no longer
// than the game keeps.
void reply(const std::string& text) {
    const std::string why = text.substr(0, platform::sdl::longest_reply);
    for (std::size_t done = 0; done < why.size();) {
        const ssize_t n = write(STDOUT_FILENO, why.data() + done, why.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Appends the box to the record beside this program, when the test that
// runs it has put one there: its title, then its lines as "| line |width
// in pixels".
void record(const box_request& box, const std::vector<std::string>& lines, const x_font_measure& measure) {
    const std::filesystem::path file = platform::program_folder() / "box-record.txt";
    if (!std::filesystem::exists(file)) return;
    std::ofstream out(file, std::ios::app);
    out << "box " << box.title << '\n';
    for (const std::string& line : lines) out << "| " << line << " |" << measure(line) << '\n';
}

}  // namespace

int main(int argc, char* argv[]) {
    // The box goes with the game however the game ends, killed included:
    // the system kills this program when its parent ends, and a game gone
    // before that was asked (its process id, the one argument, no longer
    // the parent) shows no box. SDL's box runs in a child it forks from
    // here, which is asked the same of this program as it starts.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc > 1 && std::to_string(getppid()) != argv[1]) return 1;
    box_program = getpid();
    pthread_atfork(nullptr, nullptr, end_with_the_box_program);

    std::setlocale(LC_ALL, "");
    const std::optional<std::string> bytes = platform::sdl::read_to_end(STDIN_FILENO, platform::sdl::longest_request);
    if (!bytes) {
        reply("the box program was given more than " + std::to_string(platform::sdl::longest_request) +
              " bytes, no box");
        return 1;
    }
    const std::optional<box_request> box = platform::sdl::read_box_request(*bytes);
    if (!box) {
        reply("the box program was given no box to show");
        return 1;
    }
    if (!box->driver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, box->driver.c_str());
    // Where SDL's X11 box fails (its display gone), SDL falls back on its
    // Wayland box, zenity, which has no display either and says so on
    // standard error: on X the box program finds no zenity to start.
    if (box->driver == "x11") setenv("PATH", "", 1);
    const x_font_measure measure;
    const std::vector<std::string> lines = platform::wrap_lines(box->text, box_text_width,
                                                                [&measure](std::string_view s) { return measure(s); });
    const std::string body = platform::join_lines(lines);
    if constexpr (keeps_record) record(*box, lines, measure);
    const SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
    const SDL_MessageBoxData data{0, nullptr, box->title.c_str(), body.c_str(), 1, &ok, &box->colours};
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        reply(SDL_GetError());
        return 1;
    }
    return 0;
}

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/message_box.hpp"
#include "platform/windowing.hpp"
#include "support/error.hpp"

namespace platform::sdl {

// SDL's box on Windows is not MessageBoxW: it is the Task Dialog of Common
// Controls 6, which wraps long lines, when the program's manifest asks for
// that version (zarvo.manifest does; Wine's Task Dialog is the one the
// tests read), else a dialog SDL lays out itself, which wraps nothing and
// puts OK at the right. Either runs in the game's process: there is no
// driver-threaded fork to guard against.
void show_box(const box_content& box) {
    const std::string body = join_lines(split_crlf(box.text));
    const SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
    // Owned by the main window once it shows, so that it stays above it
    // (over the full-screen picture too); the help box, shown before the
    // window, has no owner and is centred on the screen.
    SDL_Window* const owner =
        box.main_window && !(SDL_GetWindowFlags(box.main_window) & SDL_WINDOW_HIDDEN) ? box.main_window : nullptr;
    const SDL_MessageBoxData data{0, owner, box.title.c_str(), body.c_str(), 1, &ok, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        throw support::error(support::errc::invalid_argument, std::string("cannot show the message box: ") + SDL_GetError());
    }
}

}  // namespace platform::sdl

// The program: start the SDL windowing layer with the OpenGL device behind
// the 3D layer, and raise the main window's load event, which runs the game.
#include <SDL.h>

#include <iostream>
#include <string>

#include "graphics/api/gl/gl_backend.hpp"
#include "graphics/api/runtime.hpp"
#include "platform/sdl/sdl_windowing.hpp"
#include "shell/zarvo.hpp"

namespace {

bool set(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
}

// Whether SDL can reach a display to draw on. Without one SDL falls back to
// its offscreen driver, where the game would run unseen; that driver is
// taken only when asked for by name (SDL_VIDEODRIVER).
bool display_opens(std::string& why) {
    const bool driver_named = set("SDL_VIDEODRIVER");
    const bool x11 = set("DISPLAY");
    const bool wayland = set("WAYLAND_DISPLAY");
    if (!driver_named && !x11 && !wayland) {
        why = "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
        return false;
    }
    // With only an X display named, SDL is kept from trying Wayland, whose
    // library complains on standard error when it finds none.
    if (!driver_named && !wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const std::string which = x11 && !wayland ? std::string("the X display \"") + SDL_getenv("DISPLAY") + "\""
                              : wayland      ? std::string("the Wayland display \"") + SDL_getenv("WAYLAND_DISPLAY") + "\""
                                             : std::string("the display");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = which + " does not answer (" + SDL_GetError() + ")";
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driver_named && (driver == "offscreen" || driver == "dummy")) {
        why = which + " does not answer";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

}  // namespace

int main() {
    std::string why;
    if (!display_opens(why)) {
        std::cerr << "zarvo: cannot open the display: " << why << std::endl;
        return 1;
    }
    platform::sdl_windowing window;
    // The OpenGL device finds its window and covers the screen through the
    // SDL windowing layer, and makes its context on the main window.
    d3d::install_backend(d3d::gl::make_backend(
        platform::sdl_windowing::window_from_handle,
        [&window](int width, int height) { window.cover_with_back_buffer(width, height); },
        [&window] { return window.sdl_window(); }));
    const int status = Zarvo::run(window);
    return status;
}

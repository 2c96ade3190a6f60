#include <SDL.h>

#include <string>

#include "platform/sdl/display_check.hpp"

namespace platform {
namespace {

bool set(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
}

}  // namespace

// A Linux desktop names its display in DISPLAY or WAYLAND_DISPLAY. Without
// one SDL falls back to its offscreen driver, where the game would run
// unseen; that driver is taken only when asked for by name
// (SDL_VIDEODRIVER).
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
    SDL_SetMainReady();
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

void tell_player_without_display(const std::string&) {}

}  // namespace platform

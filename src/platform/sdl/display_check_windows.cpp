#include <SDL.h>

#include <string>

#include "platform/sdl/display_check.hpp"

namespace platform {

// A Windows desktop always has its display; what can fail is SDL's video
// itself (a service session with no desktop, say) or the making of any
// window at all (Wine with no X display to put one on). A hidden window,
// made and dropped here, tells the second before the game's own would.
// SDL's texts are taken only when SDL gave one for this failure: a text
// left from an earlier call would name another matter.
bool display_opens(std::string& why) {
    SDL_SetMainReady();
    SDL_ClearError();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string sdl = SDL_GetError();
        why = "the desktop does not answer" + (sdl.empty() ? std::string() : " (" + sdl + ")");
        return false;
    }
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!probe) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = "there is no desktop to show a window on";
        return false;
    }
    SDL_DestroyWindow(probe);
    return true;
}

void tell_player_without_display(const std::string& line) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zarvo", line.c_str(), nullptr);
}

}  // namespace platform

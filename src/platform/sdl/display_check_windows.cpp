#include <SDL.h>

#include <string>

#include "platform/sdl/display_check.hpp"

namespace platform {

// A Windows desktop always has its display; what can fail is SDL's video
// itself (a service session with no desktop, say).
bool display_opens(std::string& why) {
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("the desktop does not answer (") + SDL_GetError() + ")";
        return false;
    }
    return true;
}

void tell_player_without_display(const std::string& line) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zarvo", line.c_str(), nullptr);
}

}  // namespace platform

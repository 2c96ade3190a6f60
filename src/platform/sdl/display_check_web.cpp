#include <SDL.h>

#include <string>

#include "platform/sdl/display_check.hpp"

namespace platform {

// The browser's page is the display: SDL draws on its canvas.
bool display_opens(std::string& why) {
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("the page's canvas cannot be drawn on (") + SDL_GetError() + ")";
        return false;
    }
    return true;
}

// Standard error is the browser's console, and the page shows that the game
// has ended.
void tell_player_without_display(const std::string&) {}

}  // namespace platform

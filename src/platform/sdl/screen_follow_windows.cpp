#include "platform/sdl/screen.hpp"

namespace platform::sdl {

// Windows refits no full-screen window when a display-mode or scaling change
// moves the screen under it, nor does SDL: the game keeps its window there.
bool screen_to_follow(SDL_Window* window, SDL_Rect& place) {
    return SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &place) == 0;
}

}  // namespace platform::sdl

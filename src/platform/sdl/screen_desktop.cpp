#include "platform/sdl/screen.hpp"

namespace platform::sdl {

Uint32 main_window_flags() { return 0; }

// The desktop's full screen, at the desktop's own resolution. Where no
// window manager acts on that request (a bare X server, as some kiosk and
// xinit sessions are), SDL still takes the window for the screen's size
// while it keeps the size it was made with: so the window is first given
// the screen's place and size itself, which a window manager's full screen
// then keeps.
int cover_screen(SDL_Window* window) {
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) == 0) {
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
    }
    return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace platform::sdl

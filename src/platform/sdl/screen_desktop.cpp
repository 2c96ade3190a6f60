#include "platform/sdl/screen.hpp"

namespace platform::sdl {

Uint32 main_window_flags() { return 0; }

// The desktop's full screen, at the desktop's own resolution.
int cover_screen(SDL_Window* window) { return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP); }

}  // namespace platform::sdl

#include "platform/sdl/screen.hpp"

#include <emscripten.h>

#include "support/browser_turn.hpp"

namespace platform::sdl {

// The page sizes the canvas to the browser's window; a resizable SDL window
// takes that size when it is made and follows it whenever it changes, so
// the device draws the whole viewport (letterboxed 4:3).
Uint32 main_window_flags() { return SDL_WINDOW_RESIZABLE; }

// Filling the viewport is the page's full screen. The browser's own would
// start only on a click or key, and in it Esc leaves full screen instead of
// reaching the game.
int cover_screen(SDL_Window*) { return 0; }

// A pump that comes a frame's time after the browser's last turn (the
// geometry loading pumps after every number it reads) gives it one.
void at_pump() { support::give_browser_turn_when_due(); }

// The runtime ends with the status, and the page's Module.onExit hears it.
int end_program(int status) {
    emscripten_force_exit(status);
    return status;
}

}  // namespace platform::sdl

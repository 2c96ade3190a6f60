#include "platform/sdl/screen.hpp"

namespace platform::sdl {

// The page sizes the canvas to the browser's window; a resizable SDL window
// takes that size when it is made and follows it whenever it changes, so
// the device draws the whole viewport (letterboxed 4:3). With high DPI the
// canvas has the screen's own pixels (its CSS size times
// devicePixelRatio, taken again at every resize of the page), so the
// 1024x768 target is scaled once, straight to them; the window's size,
// the mouse's and the fingers' positions stay in CSS pixels.
Uint32 main_window_flags() { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI; }

// Filling the viewport is the page's full screen. The browser's own would
// start only on a click or key, and in it Esc leaves full screen instead of
// reaching the game.
int cover_screen(SDL_Window*) { return 0; }

}  // namespace platform::sdl

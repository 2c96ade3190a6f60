#include "platform/sdl/screen.hpp"

namespace platform::sdl {

// A Linux window manager keeps a full-screen window on its screen when the
// screen changes; on a bare X server a window resized from outside keeps the
// size it was given and shows the picture letterboxed in it; the page's
// canvas follows the browser's window. The game moves nothing itself.
bool screen_to_follow(SDL_Window*, SDL_Rect&) { return false; }

}  // namespace platform::sdl

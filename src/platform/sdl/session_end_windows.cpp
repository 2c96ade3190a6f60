#include "platform/sdl/session_end.hpp"

namespace platform::sdl {

// Windows ends a session with WM_QUERYENDSESSION and a console's control
// events, which SDL turns into SDL_QUIT: the game's close request.
void note_session_end() {}

int session_end_status() { return 0; }

void take_along_at_end(int) {}

}  // namespace platform::sdl

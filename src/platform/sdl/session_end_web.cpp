#include "platform/sdl/session_end.hpp"

namespace platform::sdl {

// A page has no signals: the player ends the game by closing its tab, which
// ends the runtime with it.
void note_session_end() {}

int session_end_status() { return 0; }

void take_along_at_end(int) {}

}  // namespace platform::sdl

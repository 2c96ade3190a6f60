#include "platform/sdl/pump_hook.hpp"

#include "support/browser_turn.hpp"

namespace platform::sdl {

// A pump that comes a frame's time after the browser's last turn (the
// geometry loading pumps after every number it reads) gives it one.
void at_pump() { support::give_browser_turn_when_due(); }

}  // namespace platform::sdl

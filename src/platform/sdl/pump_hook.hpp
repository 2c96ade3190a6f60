// What the system needs done as every pump of the game's events begins:
// nothing on the desktop (pump_hook_desktop.cpp), the browser's turn in a
// page (pump_hook_web.cpp).
#pragma once

namespace platform::sdl {

void at_pump();

}  // namespace platform::sdl

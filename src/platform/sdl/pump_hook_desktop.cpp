/*
 * Leaves the pump nothing extra to do before its events.
 */
#include "platform/sdl/pump_hook.hpp"

namespace platform::sdl {

void at_pump() {}

}  // namespace platform::sdl

// Whether SDL can reach a display to draw on, before the game opens its
// window: on failure it answers false with the cause in the player's
// words. On success SDL's video is started (the windowing layer takes it
// over).
#pragma once

#include <string>

namespace platform {

bool display_opens(std::string& why);

}  // namespace platform

// Whether SDL can reach a display to draw on, before the game opens its
// window: on failure it answers false with the cause in the player's
// words. On success SDL's video is started (the windowing layer takes it
// over).
#pragma once

#include <string>

namespace platform {

bool display_opens(std::string& why);

// Shows the line that says why the display did not open where the player
// can read it without one: on Windows, where a program started from the
// desktop has no standard error, a box titled "Zarvo" (which needs no
// video); on Linux there is no screen to show it on, and nothing is done.
void tell_player_without_display(const std::string& line);

}  // namespace platform

// Every camera the orbit can reach, placed by the game's own code: from the
// starting camera of a headless game, every azimuth and elevation that
// right-button steps lead to (the orbit block itself makes each step), and
// for each the eye and the target as the camera places them. These are
// the sines and cosines of all the angles the camera ever takes.
#pragma once

#include <ostream>

namespace crosscheck {

// Prints one line per reachable elevation: its bits, how many azimuths
// were reached with it, and a digest of their eyes and targets; then a
// line with the totals. raw adds a line per camera.
void print_camera_sweep(std::ostream& out, bool raw);

}  // namespace crosscheck

// Whether the game may run its box program (Linux): the program runs as the
// player, so it is run only where no one but the player or root could have
// put it.
#pragma once

#include <filesystem>
#include <string>

namespace platform::sdl {

// Why the program at `program` is not to be run, or empty when it may be:
// the file (a link followed to its file) and the folder it lies in, and the
// link's target's folder, each owned by the player or root and writable by
// no one else (a group of the player's own name counts as the player's).
std::string why_not_run(const std::filesystem::path& program);

}  // namespace platform::sdl

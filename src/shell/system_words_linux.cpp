/*
 * Defines the two endings failure_in_players_words can put on its message, here with OpenGL ES 3.0
 * accepted as well as OpenGL 3.3.
 */
#include "shell/system_words.hpp"

namespace Zarvo::system_words {

const char* const file_back = "Reinstalling Zarvo brings it back.";

const char* const no_device =
    "This display offers neither OpenGL 3.3 nor OpenGL ES 3.0, one of which the game needs to draw the cube. "
    "Updating the system and its graphics driver brings one on most computers, a Raspberry Pi 4 or 5 among "
    "them; a Raspberry Pi 3 or older has neither.";

}  // namespace Zarvo::system_words

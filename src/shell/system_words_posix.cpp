/*
 * Defines the same two message endings where OpenGL 3.3 is the one interface named as needed.
 */
#include "shell/system_words.hpp"

namespace Zarvo::system_words {

const char* const file_back = "Reinstalling Zarvo brings it back.";

const char* const no_device =
    "This display offers no OpenGL 3.3, which the game needs to draw the cube. "
    "Updating the graphics driver brings it on most computers.";

}  // namespace Zarvo::system_words

#include "shell/system_words.hpp"

namespace Zarvo::system_words {

// The page's files come from its server: loading the page again fetches
// them again.
const char* const file_back = "Loading the page again may bring it back.";

const char* const no_device =
    "This browser offers no WebGL 2, which the game needs to draw the cube. "
    "A current Firefox, Chrome, Edge or Safari has it; turning on hardware acceleration in the browser's "
    "settings may bring it.";

}  // namespace Zarvo::system_words

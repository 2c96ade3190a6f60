#include "shell/system_words.hpp"

namespace Zarvo::system_words {

// The game comes as an installer and as a zip: either way of getting it
// puts the file back.
const char* const file_back = "Installing Zarvo again, or unpacking its zip again, brings it back.";

// The game draws with Direct3D 9 and, where that cannot be had, with
// OpenGL 3.3. Every Windows PC with its own display driver has Direct3D 9:
// a computer that offers neither is nearly always a Remote Desktop session
// or a virtual machine without 3D acceleration.
const char* const no_device =
    "This computer offers neither Direct3D 9 nor OpenGL 3.3, which the game needs to draw the cube. "
    "This happens most often in a Remote Desktop session or in a virtual machine: play on the computer "
    "itself, or turn on the virtual machine's 3D acceleration. Elsewhere, installing the driver from the "
    "graphics card's maker brings it.";

}  // namespace Zarvo::system_words

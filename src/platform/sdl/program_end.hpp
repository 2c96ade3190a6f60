// How the program ends with its exit status once the game has run.
#pragma once

namespace platform::sdl {

// Ends the program with its exit status: main returns it on the desktop
// (program_end_desktop.cpp). In the browser (program_end_web.cpp) a main
// that has given the browser its turn returns to no one, so the page is
// told of the end here, and this does not return.
int end_program(int status);

}  // namespace platform::sdl

// How the main window meets the screen, which differs between the desktop
// (screen_desktop.cpp) and the browser (screen_web.cpp), where the screen
// is the page's canvas filling the browser's window.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// Flags the main window is made with besides SDL_WINDOW_OPENGL and
// SDL_WINDOW_HIDDEN.
Uint32 main_window_flags();

// Makes the main window cover the screen; answers SDL's result (0 done).
int cover_screen(SDL_Window* window);

// Called as every pump of the game's events begins.
void at_pump();

// Ends the program with its exit status: main returns it on the desktop.
// In the browser a main that has given the browser its turn returns to no
// one, so the page is told of the end here, and this does not return.
int end_program(int status);

}  // namespace platform::sdl

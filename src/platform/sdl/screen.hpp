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

// Where the screen the covering window is on lies, where the game itself
// keeps the window on it (screen_follow_windows.cpp: nothing else refits a
// full-screen window when the screen changes); false where something else
// does or the window is left as it was made to be (screen_follow_posix.cpp:
// a Linux window manager, a bare X server, the page).
bool screen_to_follow(SDL_Window* window, SDL_Rect& place);

}  // namespace platform::sdl

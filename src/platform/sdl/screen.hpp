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

// Where the screen the window is on lies, for a window that covers it to
// follow when it changes; false where the window follows nothing itself
// (the page's canvas, which the browser sizes).
bool screen_place(SDL_Window* window, SDL_Rect& place);

}  // namespace platform::sdl

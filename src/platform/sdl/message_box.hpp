// One of the game's message boxes: shown with an OK button (Return and Esc
// press it), waited for until the player closes it.
#pragma once

#include <SDL.h>

#include <string>

namespace platform::sdl {

struct box_content {
    std::string title;
    std::string text;  // lines separated by CR LF
    // The game's main window, shown or still hidden; none before it is made
    // and once it is gone. Each system decides what the box makes of it.
    SDL_Window* main_window = nullptr;
};

// Shows the box and returns once the player has closed it. Raises
// support::error when it cannot be shown, and ends the process
// (platform::process_end) when the session asks the game to end while it
// is up.
void show_box(const box_content& box);

// How wide a line of a box's text may be drawn, in pixels: with the 23
// pixels SDL's X11 box leaves on either side (measured on Xvfb), a box at
// most 640 pixels wide, which an 800x600 screen shows whole.
inline constexpr int box_text_width = 640 - 2 * 23 - 14;

}  // namespace platform::sdl

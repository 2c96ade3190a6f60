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

}  // namespace platform::sdl

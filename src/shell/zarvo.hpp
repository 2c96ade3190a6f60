// The main window Zarvo: its two fields and its event handlers. The load
// event runs the whole game: the help box, the starting state, the device
// and scene set-up, the frame loop until Esc, and the shutdown.
#pragma once

#include <cstdint>

#include "platform/windowing.hpp"
#include "support/lasting.hpp"

namespace Zarvo {

// The window's state, value-initialised: all zero, as when the window
// object is created.
struct module_state {
    // The slot of cubie_textures the selected slice is drawn with (0..4),
    // and what each Timer1 tick adds to it (+1 or -1 once the game has
    // started).
    uint8_t flash_frame{};
    float flash_step{};
    // Set once init_direct3d has answered: from then on mouse events reach
    // the mouse module. Before that the cubie buffers and the position map
    // are not there to be turned.
    bool setup_answered{};
    // Non-zero while the frame loop is to draw frames (true is -1): set
    // when set-up succeeds, cleared by Esc or the desktop closing the
    // window.
    int16_t running{};

    bool operator==(const module_state&) const = default;
};

extern support::lasting<module_state> state;

constinit inline uint8_t& flash_frame = state.value.flash_frame;
constinit inline float& flash_step = state.value.flash_step;
constinit inline bool& setup_answered = state.value.setup_answered;
constinit inline int16_t& running = state.value.running;

// The help box's title and text: four lines joined by CR LF.
extern const char* const help_title;
extern const char* const help_text;

// The window's handlers.
void load();
void key_down(int16_t key_code, int16_t shift);
void mouse_down(int16_t button, int16_t shift, float x, float y);
void mouse_move(int16_t button, int16_t shift, float x, float y);
void mouse_up(int16_t button, int16_t shift, float x, float y);
void timer1_tick();
void terminate();
void close_request();

// The window as the windowing layer creates it, and its handlers.
platform::window_style window_style();
platform::window_events events();

// Creates the main window on the given layer and runs the game; answers the
// process's exit status (0 after Esc, 1 when set-up failed).
int run(platform::windowing& layer);

// Zeroes the window's fields (as when the window object is created).
void reset_module_state();

}  // namespace Zarvo

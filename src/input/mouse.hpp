// The mouse module: what a mouse event does to the camera, the selection and
// the turn of the selected slice, and how a release resolves a partial turn.
#pragma once

#include <cstdint>
#include <deque>

#include "support/lasting.hpp"

namespace mouse {

// A mouse event of the window's, as it is held back during a release.
enum class mouse_event_kind { down, move, up };

struct mouse_event {
    mouse_event_kind kind;
    int16_t button;
    float x;
    float y;

    bool operator==(const mouse_event&) const = default;
};

// The module's state, value-initialised: all zero and nothing held, as at
// process start.
struct module_state {
    // Pointer position at the previous mouse-down or mouse-move event, in
    // twips.
    float last_mouse_x{};
    float last_mouse_y{};
    // Events that came in while a release was turning slices 6..8 (it pumps
    // window events between its steps), oldest first.
    std::deque<mouse_event> held_events{};
    // True while finish_turn is turning the slice to rest
    // (blocks::snap_in_progress).
    bool snap_in_progress{};

    bool operator==(const module_state&) const = default;
};

extern support::lasting<module_state> state;

constinit inline float& last_mouse_x = state.value.last_mouse_x;
constinit inline float& last_mouse_y = state.value.last_mouse_y;

// The main window's mouse handlers, once set-up has answered: a press
// records the pointer, a move runs track_mouse, a release runs finish_turn.
// Mouse events that arrive while a release is still turning the slice are
// held back and handled, in order, once it is done.
void mouse_down_event(int16_t button, int16_t shift, float x, float y);
void mouse_move_event(int16_t button, int16_t shift, float x, float y);
void mouse_up_event(int16_t button, int16_t shift, float x, float y);

// A mouse-move event: orbit (right button alone), slice choice (no button)
// or drag stepping (left button alone), then the last position is updated.
void track_mouse(const int16_t& button, const float& x, const float& y);

// The turn accumulator, run before the step it counts.
void count_turn_step();

// A mouse-up event: turns a partial turn back (under 5 steps) or on to the
// full quarter turn, which it commits.
void finish_turn();

// Zeroes this module's state (as at process start).
void reset_module_state();

}  // namespace mouse

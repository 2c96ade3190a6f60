// The pieces of the mouse module that track_mouse and the release share:
// the three blocks of a mouse-move event and the flag that tells the
// window's mouse handlers a release is still turning the slice.
#pragma once

#include <cstdint>

#include "input/mouse.hpp"

namespace mouse::blocks {

// Each block gets the event's position and its motion from the last one,
// dx = last_mouse_x - x and dy = last_mouse_y - y (32-bit floats, twips).

// Right button alone: one orbit step, then the camera is placed again and
// the selected slice re-selected.
void orbit_camera(float x, float y, float dx, float dy);

// No button: a clearly horizontal move toggles slices 0 and 3, a clearly
// vertical one picks slice 6.
void choose_slice_axis(float dx, float dy);

// Left button alone: one step of the selected slice, counted first.
void drag_step(float x, float y, float dx, float dy);

// True while finish_turn is turning the slice to rest; mouse events that
// arrive then are held back until it is done.
constinit inline bool& snap_in_progress = state.value.snap_in_progress;

}  // namespace mouse::blocks

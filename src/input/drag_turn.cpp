// Turning the selected slice with the left button: one 9-degree step per
// qualifying move event, counted by the turn accumulator, which commits a
// quarter turn on the tenth step in one direction.
#include <cmath>
#include <cstdint>

#include "input/camera.hpp"
#include "input/mouse.hpp"
#include "input/mouse_blocks.hpp"
#include "model/flash_rotate.hpp"
#include "support/convert.hpp"

namespace mouse {

using flash_rotate::step_sign;
using flash_rotate::turn_direction;
using flash_rotate::turn_steps;

void count_turn_step() {
    // A turn from rest goes the way of its first step.
    if (turn_direction == 0) turn_direction = step_sign;
    turn_steps = support::add_int16(turn_steps, step_sign == turn_direction ? 1 : -1);
    if (turn_steps == 10) {
        const int16_t direction = turn_direction;
        flash_rotate::commit_quarter_turn(direction);
        turn_steps = 0;
        turn_direction = 0;
    }
    if (turn_steps == 0) turn_direction = 0;
}

namespace blocks {

void drag_step(float x, float y, float dx, float dy) {
    using flash_rotate::selected_slice;
    const int16_t azimuth = camera::camera_azimuth;
    const int16_t one = 1;

    if (std::fabs(dx) > std::fabs(dy)) {
        // Sideways: only the horizontal slices 6..8 follow the pointer.
        if (selected_slice > 5) {
            step_sign = x < last_mouse_x ? -1 : 1;
            count_turn_step();
            flash_rotate::rotate_slice_step(one, one, step_sign);
        }
        return;
    }

    // Up or down (or no motion at all). Which way up turns a vertical slice
    // depends on which side of it the camera looks from.
    step_sign = y < last_mouse_y ? 1 : -1;
    if (selected_slice < 3) {
        if (azimuth <= 180) step_sign = static_cast<int16_t>(-step_sign);
        count_turn_step();
        flash_rotate::rotate_slice_step(step_sign, one, one);
    }
    if (selected_slice > 2 && selected_slice < 6) {
        if (!(azimuth >= 90 && azimuth <= 270)) step_sign = static_cast<int16_t>(-step_sign);
        count_turn_step();
        flash_rotate::rotate_slice_step(one, step_sign, one);
    }
}

}  // namespace blocks
}  // namespace mouse

// The cube model: the 27 positions and nine slices, which cubie stands at
// each position, the selected slice with its cubies and step angles, the
// turn in progress, and the procedures that turn a slice.
//
// Positions: p = 9a + 3b + c, a the layer along x, b along z, c along y.
// Slices 0..2 hold a = s and turn about x, 3..5 hold c = s - 3 and turn
// about y, 6..8 hold b = s - 6 and turn about z.
//
// The cube model stands below the graphics side: loading the geometry
// reaches it through this header alone (it resets position_map and calls
// select_slice), and a rotation step reaches the cubies' vertices and
// buffers only through the cubie store the model declares
// (model/cubie_store.hpp) and the graphics side provides.
#pragma once

#include <cstdint>

#include "support/checked_array.hpp"
#include "support/lasting.hpp"

namespace flash_rotate {

// The module's state, value-initialised: all zero, as at process start.
struct module_state {
    // Entry p: the cubie now at position p; a permutation of 0..26 once
    // the geometry is loaded.
    support::checked_array<uint8_t, 27> position_map{};
    int16_t selected_slice{};
    // Entries 0..8: the selected slice's cubies; entry 9 is never written.
    support::checked_array<uint8_t, 10> slice_cubies{};
    // Radians per step about each axis; two of the three are 0.
    float step_angle_x{};
    float step_angle_y{};
    float step_angle_z{};
    // The turn in progress: steps away from rest, counted in
    // turn_direction (0 at rest, else +1 or -1), and the sign of the step
    // being made.
    int16_t turn_steps{};
    int16_t turn_direction{};
    int16_t step_sign{};

    bool operator==(const module_state&) const = default;
};

extern support::lasting<module_state> state;

constinit inline support::checked_array<uint8_t, 27>& position_map = state.value.position_map;
constinit inline int16_t& selected_slice = state.value.selected_slice;
constinit inline support::checked_array<uint8_t, 10>& slice_cubies = state.value.slice_cubies;
constinit inline float& step_angle_x = state.value.step_angle_x;
constinit inline float& step_angle_y = state.value.step_angle_y;
constinit inline float& step_angle_z = state.value.step_angle_z;
constinit inline int16_t& turn_steps = state.value.turn_steps;
constinit inline int16_t& turn_direction = state.value.turn_direction;
constinit inline int16_t& step_sign = state.value.step_sign;

// Rebuilds the step angles and slice_cubies from selected_slice.
void select_slice();

// Records a quarter turn of the selected slice in position_map.
void commit_quarter_turn(const int16_t& direction);

// Turns the selected slice's cubies by one step (the step angles times the
// factors p, q, r) and gives each of them a new, refilled vertex buffer.
void rotate_slice_step(const int16_t& p, const int16_t& q, const int16_t& r);

// Zeroes this module's state (as at process start).
void reset_module_state();

}  // namespace flash_rotate

// The camera: its two angles (set by start-up, changed by the orbit), the
// eye and target they give, and the placement that turns the one into the
// other. Start-up places the camera once; the orbit places it again after
// every step; the frame loop builds its view from the eye and the target.
#pragma once

#include <cstdint>

#include "d3d/d3d8.hpp"
#include "support/lasting.hpp"

namespace camera {

// The camera's state, value-initialised: all zero, as at process start.
struct module_state {
    int16_t camera_azimuth{};   // degrees
    double camera_elevation{};  // radians
    d3d::D3DVECTOR eye_position{};
    d3d::D3DVECTOR look_target{};
};

extern support::lasting<module_state> state;

constinit inline int16_t& camera_azimuth = state.value.camera_azimuth;
constinit inline double& camera_elevation = state.value.camera_elevation;
constinit inline d3d::D3DVECTOR& eye_position = state.value.eye_position;
constinit inline d3d::D3DVECTOR& look_target = state.value.look_target;

// The eye on a sphere of radius 25 about the origin at the two angles; the
// target 2 units from the origin in the horizontal plane, a quarter turn
// behind the eye's azimuth. Raises an overflow error when a component does
// not come out as a finite 32-bit float.
void place_camera();

// Zeroes the camera's state (as at process start).
void reset_module_state();

}  // namespace camera

// The right-button orbit of the camera and the no-button choice of the
// slice family: both one fixed step per qualifying move event.
#include <cmath>
#include <cstdint>

#include "input/camera.hpp"
#include "input/mouse.hpp"
#include "input/mouse_blocks.hpp"
#include "model/flash_rotate.hpp"
#include "support/convert.hpp"

namespace mouse::blocks {
namespace {

constexpr int16_t azimuth_step = 5;   // degrees
constexpr double elevation_step = 0.1;  // radians
// Short of straight above or below, so the view never lines up with up.
constexpr double elevation_limit = 1.4;
constexpr float slice_choice_threshold = 25.0f;  // twips

}  // namespace

void orbit_camera(float x, float y, float dx, float dy) {
    using flash_rotate::step_sign;
    using camera::camera_azimuth;
    using camera::camera_elevation;

    if (std::fabs(dx) > std::fabs(dy)) {
        step_sign = x < last_mouse_x ? -1 : 1;
        camera_azimuth = support::add_int16(camera_azimuth, azimuth_step * step_sign);
        // 360 and 0 both stand; 365 becomes 5 and -5 becomes 355.
        if (camera_azimuth > 360) camera_azimuth = support::add_int16(camera_azimuth, -360);
        if (camera_azimuth < 0) camera_azimuth = support::add_int16(camera_azimuth, 360);
    } else {
        step_sign = y < last_mouse_y ? 1 : -1;
        camera_elevation = camera_elevation + elevation_step * step_sign;
        if (camera_elevation > elevation_limit) camera_elevation = elevation_limit;
        if (camera_elevation < -elevation_limit) camera_elevation = -elevation_limit;
    }
    camera::place_camera();
    flash_rotate::select_slice();
}

void choose_slice_axis(float dx, float dy) {
    using flash_rotate::selected_slice;
    const float across = std::fabs(dx);
    const float along = std::fabs(dy);
    if (across > along + slice_choice_threshold) {
        selected_slice = selected_slice == 0 ? 3 : 0;
        flash_rotate::select_slice();
    } else if (across < along - slice_choice_threshold) {
        selected_slice = 6;
        flash_rotate::select_slice();
    }
}

}  // namespace mouse::blocks

#include "input/camera.hpp"

#include <cmath>
#include <cstdint>

#include "support/convert.hpp"

namespace camera {

support::lasting<module_state> state;

namespace {

// pi as the game keeps it: the 32-bit float 3.1415927 (0x40490FDB).
constexpr float pi = 3.1415927f;

// degrees * pi / 180, the product and the quotient each held as a float.
float degrees_to_radians(int16_t degrees) {
    const float product = static_cast<float>(degrees) * pi;
    return product / 180.0f;
}

}  // namespace

void place_camera() {
    const float a = degrees_to_radians(camera_azimuth);
    const float b = degrees_to_radians(support::add_int16(camera_azimuth, 90));
    const double e = camera_elevation;

    // Worked in doubles: 25 cos e first, then times cos a or sin a; each
    // coordinate stored as a float.
    const double ground = 25.0 * std::cos(e);
    eye_position = {support::to_float(ground * std::cos(static_cast<double>(a))),
                    support::to_float(ground * std::sin(static_cast<double>(a))),
                    support::to_float(25.0 * std::sin(e))};
    look_target = {support::to_float(-2.0 * std::cos(static_cast<double>(b))),
                   support::to_float(-2.0 * std::sin(static_cast<double>(b))), 0.0f};
}

void reset_module_state() { state.value = {}; }

}  // namespace camera

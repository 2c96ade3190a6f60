// The cube model's state, the position numbering of the slices and the
// selection that turns a slice number into its cubies and step angles.
#include "model/flash_rotate.hpp"

#include <string>

#include "model/slice_family.hpp"
#include "support/error.hpp"
#include "support/lasting.hpp"

namespace flash_rotate {

support::lasting<module_state> state;

namespace detail {

slice_family family_of(int16_t slice) {
    if (slice < 3) return slice_family::x;
    if (slice >= 3 && slice <= 5) return slice_family::y;
    return slice_family::z;
}

void check_slice_number(int16_t slice) {
    if (slice < 0 || slice > 8)
        throw support::error(support::errc::invalid_argument,
                             "Invalid procedure call or argument: slice " + std::to_string(slice) +
                                 " is not one of the slices 0..8");
}

void check_direction(int16_t direction) {
    if (direction != 1 && direction != -1)
        throw support::error(support::errc::invalid_argument,
                             "Invalid procedure call or argument: turn direction " + std::to_string(direction) +
                                 " is neither +1 nor -1");
}

}  // namespace detail

namespace {

// One step is 9 degrees: pi as a 32-bit float over 20, worked in float.
constexpr float pi = 3.1415927f;
constexpr float step_angle = pi / 20.0f;

// Entry i of slice s lies at this position (p = 9a + 3b + c).
long long position_of_entry(detail::slice_family family, int16_t slice, int i) {
    switch (family) {
        case detail::slice_family::x: return 9 * slice + i;                      // a = s, i = 3b + c
        case detail::slice_family::y: return (slice - 3) + 3 * i;                // c = s - 3, i = 3a + b
        case detail::slice_family::z: return 3 * (slice - 6) + 6 * (i / 3) + i;  // b = s - 6, i = 3a + c
    }
    return -1;  // not reached; the checked access would reject it
}

}  // namespace

void select_slice() {
    const int16_t s = selected_slice;
    detail::check_slice_number(s);
    const detail::slice_family family = detail::family_of(s);

    // The x and z families step by minus the angle, the y family by plus:
    // that is what makes ten steps agree with the quarter-turn cycles.
    step_angle_x = family == detail::slice_family::x ? -step_angle : 0.0f;
    step_angle_y = family == detail::slice_family::y ? step_angle : 0.0f;
    step_angle_z = family == detail::slice_family::z ? -step_angle : 0.0f;

    for (int i = 0; i < 9; ++i) slice_cubies[i] = position_map[position_of_entry(family, s, i)];
}

void reset_module_state() { state.value = {}; }

}  // namespace flash_rotate

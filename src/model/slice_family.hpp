// Inside the cube model: the three families of slices and the checks that
// guard the procedures turning them.
#pragma once

#include <cstdint>

namespace flash_rotate::detail {

// Slices 0..2 turn about x, 3..5 about y, 6..8 about z.
enum class slice_family { x, y, z };

// The family by the three tests, in this order: s < 3; 3 <= s <= 5; s > 5.
slice_family family_of(int16_t slice);

// Raises the invalid-argument error unless the slice number is 0..8.
void check_slice_number(int16_t slice);

// Raises the invalid-argument error unless the direction is +1 or -1.
void check_direction(int16_t direction);

}  // namespace flash_rotate::detail

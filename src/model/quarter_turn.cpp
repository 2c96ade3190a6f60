// A completed quarter turn of the selected slice, recorded in the position
// map: the slice's four corners and four edges each move one place round
// their cycle; the middle keeps its cubie.
#include <array>
#include <cstdint>

#include "model/flash_rotate.hpp"
#include "model/slice_family.hpp"
#include "support/convert.hpp"

namespace flash_rotate {
namespace {

using cycle = std::array<int, 4>;  // Q0..Q3, relative to the family's base

struct family_cycles {
    cycle first;
    cycle second;
};

// The cycles follow the positions under the rotation the ten steps make, in
// the order they are processed.
family_cycles cycles_of(detail::slice_family family) {
    switch (family) {
        case detail::slice_family::x: return {{0, 2, 8, 6}, {1, 5, 7, 3}};     // corners, edges
        case detail::slice_family::y: return {{0, 18, 24, 6}, {9, 21, 15, 3}};  // corners, edges
        case detail::slice_family::z: return {{9, 19, 11, 1}, {0, 18, 20, 2}};  // edges, corners
    }
    return {};
}

int base_of(detail::slice_family family, int16_t slice) {
    switch (family) {
        case detail::slice_family::x: return 9 * slice;
        case detail::slice_family::y: return slice - 3;
        case detail::slice_family::z: return 3 * (slice - 6);
    }
    return 0;
}

// Each place takes the cubie of the next place round the cycle (d = +1) or of
// the previous one (d = -1): new[Qk] = t(k+1)(1+d)/2 + t(k-1)(1-d)/2, integer
// products, double divisions and sum, rounded to 8 bits halves to even.
void turn_cycle(const cycle& q, int base, int16_t d) {
    std::array<int, 4> t{};
    for (int k = 0; k < 4; ++k) t[k] = position_map[base + q[k]];
    for (int k = 0; k < 4; ++k) {
        const int next = t[(k + 1) % 4] * (1 + d);
        const int previous = t[(k + 3) % 4] * (1 - d);
        position_map[base + q[k]] = support::to_uint8(next / 2.0 + previous / 2.0);
    }
}

}  // namespace

void commit_quarter_turn(const int16_t& direction) {
    const int16_t s = selected_slice;
    const int16_t d = direction;
    detail::check_slice_number(s);
    detail::check_direction(d);

    const detail::slice_family family = detail::family_of(s);
    const int base = base_of(family, s);
    const family_cycles cycles = cycles_of(family);
    turn_cycle(cycles.first, base, d);
    turn_cycle(cycles.second, base, d);
}

}  // namespace flash_rotate

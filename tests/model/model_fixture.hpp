// Shared set-up for the cube model tests: fresh module state, the identity
// position map, and readable views of the model's arrays.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "common/bits.hpp"
#include "graphics/geometry_data.hpp"
#include "model/flash_rotate.hpp"
#include "shell/game_state.hpp"

namespace model_test {

inline constexpr uint32_t minus_step_bits = 0xBE20D97Cu;
inline constexpr uint32_t plus_step_bits = 0x3E20D97Cu;

inline uint32_t bits(float f) { return zarvo_test::bit_cast<uint32_t>(f); }

struct angle_bits {
    uint32_t x, y, z;
    bool operator==(const angle_bits&) const = default;
};

inline angle_bits step_angle_bits() {
    return {bits(flash_rotate::step_angle_x), bits(flash_rotate::step_angle_y), bits(flash_rotate::step_angle_z)};
}

inline void PrintTo(const angle_bits& a, std::ostream* os) {
    *os << std::hex << "{x 0x" << a.x << ", y 0x" << a.y << ", z 0x" << a.z << "}";
}

// The angles each family's selection leaves.
inline angle_bits family_angles(int slice) {
    if (slice < 3) return {minus_step_bits, 0, 0};
    if (slice < 6) return {0, plus_step_bits, 0};
    return {0, 0, minus_step_bits};
}

inline std::vector<int> cubie_list() {
    std::vector<int> out;
    for (int i = 0; i < 9; ++i) out.push_back(flash_rotate::slice_cubies[i]);
    return out;
}

inline std::vector<int> position_map_values() {
    return {flash_rotate::position_map.begin(), flash_rotate::position_map.end()};
}

inline std::vector<int> identity_values() {
    std::vector<int> out(27);
    for (int p = 0; p < 27; ++p) out[p] = p;
    return out;
}

inline void set_identity_map() {
    for (int p = 0; p < 27; ++p) flash_rotate::position_map[p] = static_cast<uint8_t>(p);
}

// The positions of each slice's entries 0..8, written out by hand.
inline const std::vector<std::vector<int>>& slice_positions() {
    static const std::vector<std::vector<int>> table = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8},          {9, 10, 11, 12, 13, 14, 15, 16, 17},
        {18, 19, 20, 21, 22, 23, 24, 25, 26}, {0, 3, 6, 9, 12, 15, 18, 21, 24},
        {1, 4, 7, 10, 13, 16, 19, 22, 25},    {2, 5, 8, 11, 14, 17, 20, 23, 26},
        {0, 1, 2, 9, 10, 11, 18, 19, 20},     {3, 4, 5, 12, 13, 14, 21, 22, 23},
        {6, 7, 8, 15, 16, 17, 24, 25, 26},
    };
    return table;
}

// Every module zeroed as at process start, then the identity map; every
// module zeroed again (its graphics objects released) at the end.
class model_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        Zarvo::reset_game_state();
        set_identity_map();
    }
    void TearDown() override { Zarvo::reset_game_state(); }

    static void select(int16_t slice) {
        flash_rotate::selected_slice = slice;
        flash_rotate::select_slice();
    }
    static void commit(int16_t slice, int16_t direction) {
        flash_rotate::selected_slice = slice;
        flash_rotate::commit_quarter_turn(direction);
    }
};

}  // namespace model_test

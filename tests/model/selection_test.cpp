// Selecting a slice: which cubies it names and the step angles it leaves.
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model_fixture.hpp"
#include "support/error.hpp"

namespace model_test {
namespace {

using ::testing::ElementsAreArray;

// Checks that selecting a slice turns selected_slice and the position map into a list of nine
// cubies and three step angles. The select helper sets the number and then calls select_slice,
// which looks up the cubies at the slice's positions and gives a non-zero angle to one axis only.
// The list is a copy taken at that moment, so a later commit changes the map but not the list
// until the slice is selected again. A bad number must raise an error and leave list, angles and
// map alone.
class selection : public model_fixture {};

TEST_F(selection, identity_map_gives_each_slice_its_positions_and_its_family_angles) {
    for (int16_t s = 0; s < 9; ++s) {
        SCOPED_TRACE(::testing::Message() << "slice " << s);
        select(s);
        EXPECT_THAT(cubie_list(), ElementsAreArray(slice_positions()[s]));
        // Angles are compared as bits, so a negative zero on an idle axis would count as a
        // difference.
        EXPECT_EQ(step_angle_bits(), family_angles(s));
        EXPECT_EQ(flash_rotate::slice_cubies[9], 0);
    }
}

// Under the identity map, a selection that wrote position numbers would look right. Here slice 0
// must list 26, 25 and so on down to 18.
TEST_F(selection, reads_the_cubies_from_the_position_map) {
    // Cubie 26 - p at position p: every entry must come through the map.
    for (int p = 0; p < 27; ++p) flash_rotate::position_map[p] = static_cast<uint8_t>(26 - p);
    for (int16_t s = 0; s < 9; ++s) {
        SCOPED_TRACE(::testing::Message() << "slice " << s);
        select(s);
        std::vector<int> expected;
        for (int p : slice_positions()[s]) expected.push_back(26 - p);
        EXPECT_THAT(cubie_list(), ElementsAreArray(expected));
    }
}

// Going from slice 0 to slice 3 must clear the x angle as well as set the y angle, or the next
// step would turn about two axes.
TEST_F(selection, switching_families_rewrites_all_three_angles) {
    // Every ordered pair of families, each slice of a family in turn.
    for (int16_t from = 0; from < 9; ++from) {
        for (int16_t to = 0; to < 9; ++to) {
            SCOPED_TRACE(::testing::Message() << "slice " << from << " then " << to);
            select(from);
            select(to);
            EXPECT_EQ(step_angle_bits(), family_angles(to));
        }
    }
}

TEST_F(selection, selecting_twice_gives_the_same_list_and_angles) {
    // One slice from each family, so each of the three angles is tried.
    for (int16_t s : {0, 4, 8}) {
        SCOPED_TRACE(::testing::Message() << "slice " << s);
        select(s);
        const std::vector<int> first_list = cubie_list();
        const angle_bits first_angles = step_angle_bits();
        // The number is not set again, so the first call must have left it in place. An angle that
        // was added to instead of assigned would come out doubled here.
        flash_rotate::select_slice();
        EXPECT_EQ(cubie_list(), first_list);
        EXPECT_EQ(step_angle_bits(), first_angles);
    }
}

TEST_F(selection, the_middle_layers_share_position_13) {
    for (int16_t s : {1, 4, 7}) {
        SCOPED_TRACE(::testing::Message() << "slice " << s);
        select(s);
        // Position 13 is entry 4 in the rows of slices 1, 4 and 7, and under the identity map it
        // holds cubie 13.
        EXPECT_EQ(flash_rotate::slice_cubies[4], 13);
    }
}

TEST_F(selection, after_a_quarter_turn_the_list_follows_the_map_only_when_selected_again) {
    select(0);
    flash_rotate::commit_quarter_turn(1);
    EXPECT_THAT(cubie_list(), ElementsAreArray({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(step_angle_bits(), family_angles(0));

    select(0);
    EXPECT_THAT(cubie_list(), ElementsAreArray({2, 5, 8, 1, 4, 7, 0, 3, 6}));
    select(3);
    // Slice 3 shares positions 0, 3 and 6 with the turned slice 0, and these now hold cubies 2, 1
    // and 0. Its other six positions lie outside slice 0 and keep their own.
    EXPECT_THAT(cubie_list(), ElementsAreArray({2, 1, 0, 9, 12, 15, 18, 21, 24}));
}

TEST_F(selection, a_slice_number_outside_0_to_8_is_rejected_before_anything_changes) {
    for (int p = 0; p < 27; ++p) flash_rotate::position_map[p] = static_cast<uint8_t>(26 - p);
    select(4);
    const std::vector<int> list_before = cubie_list();
    const angle_bits angles_before = step_angle_bits();
    const std::vector<int> map_before = position_map_values();

    // Both neighbours of the valid range and both ends of int16_t are tried.
    for (int16_t s : {-1, 9, 10, 27, -32768, 32767}) {
        SCOPED_TRACE(::testing::Message() << "slice " << s);
        flash_rotate::selected_slice = s;
        try {
            flash_rotate::select_slice();
            ADD_FAILURE() << "no error raised";
        } catch (const support::error& e) {
            EXPECT_EQ(e.number(), support::errc::invalid_argument);
            // The message must contain the refused number itself, sign included.
            EXPECT_THAT(e.text(), ::testing::HasSubstr(std::to_string(s)));
        }
        EXPECT_EQ(cubie_list(), list_before);
        EXPECT_EQ(step_angle_bits(), angles_before);
        EXPECT_EQ(position_map_values(), map_before);
        EXPECT_EQ(flash_rotate::slice_cubies[9], 0);
    }
}

TEST_F(selection, the_tenth_entry_is_never_written) {
    // A map full of 26s would show through any write to entry 9.
    flash_rotate::position_map.fill(26);
    for (int round = 0; round < 3; ++round) {
        for (int16_t s = 0; s < 9; ++s) {
            select(s);
            ASSERT_EQ(flash_rotate::slice_cubies[9], 0) << "slice " << s;
        }
    }
    // The second half also covers the commit, now with 27 different cubies. The map is not reset
    // between slices, so each pass works on what the turns before it left.
    set_identity_map();
    for (int16_t s = 0; s < 9; ++s) {
        select(s);
        flash_rotate::commit_quarter_turn(-1);
        ASSERT_EQ(flash_rotate::slice_cubies[9], 0) << "slice " << s;
    }
}

}  // namespace
}  // namespace model_test

// Committing a quarter turn: the position map's two four-cycles per slice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "model_fixture.hpp"
#include "support/error.hpp"

namespace model_test {
namespace {

// Checks how committing a quarter turn rewrites flash_rotate::position_map, which holds at each of
// 27 positions the cubie now there. A test puts a known map in place, sets selected_slice, commits
// with direction +1 or -1, and compares the whole map afterwards. The eight outer places of a
// slice exchange cubies in two rings of four, while the middle one keeps its own. The last two
// tests watch the selection as well: a good commit must not touch the cubie list or step angles,
// and a refused one must also leave the map as it was.
class quarter_turn : public model_fixture {};

struct example {
    int16_t slice;
    int16_t direction;
    std::vector<std::pair<int, int>> moved;  // (position, cubie now there); all others keep their own
};

TEST_F(quarter_turn, from_the_identity_moves_the_eight_outer_cubies_of_the_slice) {
    // Counted by entries of the slice, direction +1 does not run the same way round in all
    // families. In slice 0 entry 0 takes the cubie of entry 2 (position 2), but in slices 3 and 6
    // it takes that of entry 6 (position 18 both times).
    const std::vector<example> examples = {
        {0, +1, {{0, 2}, {1, 5}, {2, 8}, {3, 1}, {5, 7}, {6, 0}, {7, 3}, {8, 6}}},
        {0, -1, {{0, 6}, {1, 3}, {2, 0}, {3, 7}, {5, 1}, {6, 8}, {7, 5}, {8, 2}}},
        {3, +1, {{0, 18}, {3, 9}, {6, 0}, {9, 21}, {15, 3}, {18, 24}, {21, 15}, {24, 6}}},
        {3, -1, {{0, 6}, {3, 15}, {6, 24}, {9, 3}, {15, 21}, {18, 0}, {21, 9}, {24, 18}}},
        {6, +1, {{0, 18}, {1, 9}, {2, 0}, {9, 19}, {11, 1}, {18, 20}, {19, 11}, {20, 2}}},
        {6, -1, {{0, 2}, {1, 11}, {2, 20}, {9, 1}, {11, 19}, {18, 0}, {19, 9}, {20, 18}}},
    };
    for (const example& ex : examples) {
        SCOPED_TRACE(::testing::Message() << "slice " << ex.slice << " direction " << ex.direction);
        set_identity_map();
        commit(ex.slice, ex.direction);
        std::vector<int> expected = identity_values();
        // Only the listed positions are overwritten, so the comparison also catches a change to
        // any of the other 19.
        for (const auto& [position, cubie] : ex.moved) expected[position] = cubie;
        EXPECT_EQ(position_map_values(), expected);
    }
}

TEST_F(quarter_turn, moves_exactly_the_slice_but_its_middle_and_cycles_with_period_four) {
    for (int16_t s = 0; s < 9; ++s) {
        const std::vector<int>& slice = slice_positions()[s];
        const int middle = slice[4];
        for (int16_t d : {+1, -1}) {
            SCOPED_TRACE(::testing::Message() << "slice " << s << " direction " << d);
            set_identity_map();
            const std::vector<int> identity = identity_values();
            for (int turn = 1; turn <= 4; ++turn) {
                commit(s, d);
                std::vector<int> map = position_map_values();
                // Sorting a copy leaves map in position order for the checks below. A cubie lost
                // or held twice shows here as a gap or a repeat.
                std::vector<int> sorted = map;
                std::sort(sorted.begin(), sorted.end());
                ASSERT_EQ(sorted, identity) << "not a permutation after " << turn << " commits";
                for (int p = 0; p < 27; ++p) {
                    const bool outer = p != middle && std::find(slice.begin(), slice.end(), p) != slice.end();
                    // Each outer cubie stays in the slice and is away from home until the fourth turn.
                    if (outer && turn < 4) {
                        // Position 0 under slice 0, direction +1, holds 2, 8, 6 and then 0 again
                        // after turns one to four.
                        EXPECT_NE(map[p], p) << "position " << p << " after " << turn << " commits";
                        EXPECT_NE(std::find(slice.begin(), slice.end(), map[p]), slice.end());
                    } else {
                        EXPECT_EQ(map[p], p) << "position " << p << " after " << turn << " commits";
                    }
                }
            }
        }
    }
}

// With this start map, slice 0 and direction +1 must put cubie 0 at position 0, because cubie 0
// was at position 2. Writing the position number instead would leave a 2 there.
TEST_F(quarter_turn, the_opposite_direction_undoes_a_commit) {
    // From a map that is not the identity, so a commit that wrote positions
    // instead of the cubies there would show.
    const std::vector<int> start = {5,  17, 0,  22, 13, 8, 26, 1, 19, 3,  11, 24, 6, 15,
                                    20, 2,  25, 9,  14, 7, 21, 4, 12, 18, 10, 16, 23};
    for (int16_t s = 0; s < 9; ++s) {
        for (int16_t d : {+1, -1}) {
            SCOPED_TRACE(::testing::Message() << "slice " << s << " direction " << d);
            for (int p = 0; p < 27; ++p) flash_rotate::position_map[p] = static_cast<uint8_t>(start[p]);
            commit(s, d);
            // A commit that did nothing would pass the check after the second call, so the first
            // must be seen to change the map.
            ASSERT_NE(position_map_values(), start);
            commit(s, static_cast<int16_t>(-d));
            EXPECT_EQ(position_map_values(), start);
        }
    }
}

TEST_F(quarter_turn, leaves_the_selection_alone) {
    for (int16_t s = 0; s < 9; ++s) {
        SCOPED_TRACE(::testing::Message() << "slice " << s);
        set_identity_map();
        select(s);
        const std::vector<int> list = cubie_list();
        const angle_bits angles = step_angle_bits();
        // Called directly, because the commit helper would assign selected_slice again just before
        // the check on it.
        flash_rotate::commit_quarter_turn(1);
        EXPECT_EQ(cubie_list(), list);
        EXPECT_EQ(step_angle_bits(), angles);
        EXPECT_EQ(flash_rotate::selected_slice, s);
    }
}

TEST_F(quarter_turn, a_bad_slice_number_or_direction_is_rejected_before_anything_is_written) {
    struct bad_call {
        int16_t slice;
        int16_t direction;
        const char* named;  // what the message must name
    };
    // The slice numbers include both neighbours of the range 0 to 8. When slice and direction are
    // both bad, as in the last row, the message must still name the slice.
    const std::vector<bad_call> calls = {
        {9, 1, "slice 9"},        {-1, -1, "slice -1"},   {27, 1, "slice 27"},     {32767, 1, "slice 32767"},
        {0, 0, "direction 0"},    {3, 2, "direction 2"},  {6, -2, "direction -2"}, {8, 32767, "direction 32767"},
        {12, 0, "slice 12"},
    };
    for (const bad_call& call : calls) {
        SCOPED_TRACE(::testing::Message() << "slice " << call.slice << " direction " << call.direction);
        set_identity_map();
        // Selecting a good slice first gives the list and angles known values, so a write before
        // the refusal would show.
        select(0);
        const std::vector<int> map = position_map_values();
        const std::vector<int> list = cubie_list();
        flash_rotate::selected_slice = call.slice;
        try {
            flash_rotate::commit_quarter_turn(call.direction);
            // Reached only when the commit returns normally.
            ADD_FAILURE() << "no error raised";
        } catch (const support::error& e) {
            EXPECT_EQ(e.number(), support::errc::invalid_argument);
            EXPECT_THAT(e.text(), ::testing::HasSubstr(call.named));
        }
        EXPECT_EQ(position_map_values(), map);
        EXPECT_EQ(cubie_list(), list);
        EXPECT_EQ(step_angle_bits(), family_angles(0));
    }
}

}  // namespace
}  // namespace model_test

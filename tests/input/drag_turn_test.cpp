// Left-button drag stepping and the turn accumulator.
#include "input/camera.hpp"
#include "mouse_fixture.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mouse_test {
namespace {

using flash_rotate::step_sign;
using flash_rotate::turn_direction;
using flash_rotate::turn_steps;

class drag_test : public mouse_fixture {};

// One left-button move event from rest, (mx, my) twips from the last
// position, on a slice and at an azimuth. expected is the step's sign, 0
// when no step may be made; sign_after is step_sign after the event.
struct drag_case {
    const char* name;
    int16_t slice;
    int16_t azimuth;
    float mx, my;
    int16_t expected;
    int16_t sign_after;
};

// Pointer up is -y, down is +y. Before the event step_sign holds 7, a value
// no rule writes, so "left as it was" shows.
const drag_case drag_cases[] = {
    // Which way up turns slices 0..2: flipped while the azimuth is <= 180.
    {"x family up at 0", 0, 0, 0, -30, -1, -1},
    {"x family up at 90", 1, 90, 0, -30, -1, -1},
    {"x family up at 180", 2, 180, 0, -30, -1, -1},
    {"x family up at 270", 0, 270, 0, -30, +1, +1},
    {"x family up at 360", 1, 360, 0, -30, +1, +1},
    {"x family down at 0", 2, 0, 0, 30, +1, +1},
    {"x family down at 90", 0, 90, 0, 30, +1, +1},
    {"x family down at 180", 1, 180, 0, 30, +1, +1},
    {"x family down at 270", 2, 270, 0, 30, -1, -1},
    {"x family down at 360", 0, 360, 0, 30, -1, -1},
    // Slices 3..5: flipped unless 90 <= azimuth <= 270.
    {"y family up at 0", 3, 0, 0, -30, -1, -1},
    {"y family up at 90", 4, 90, 0, -30, +1, +1},
    {"y family up at 180", 5, 180, 0, -30, +1, +1},
    {"y family up at 270", 3, 270, 0, -30, +1, +1},
    {"y family up at 360", 4, 360, 0, -30, -1, -1},
    {"y family down at 0", 5, 0, 0, 30, +1, +1},
    {"y family down at 90", 3, 90, 0, 30, -1, -1},
    {"y family down at 180", 4, 180, 0, 30, -1, -1},
    {"y family down at 270", 5, 270, 0, 30, -1, -1},
    {"y family down at 360", 3, 360, 0, 30, +1, +1},
    // |dx| = |dy| and no motion at all are vertical.
    {"x family equal motion up-left", 0, 310, -20, -20, +1, +1},
    {"x family equal motion down-right", 0, 310, 20, 20, -1, -1},
    {"x family equal motion up-right", 0, 310, 20, -20, +1, +1},
    {"x family no motion at 310", 0, 310, 0, 0, -1, -1},
    {"x family no motion at 180", 0, 180, 0, 0, +1, +1},
    {"y family no motion at 180", 3, 180, 0, 0, -1, -1},
    {"y family no motion at 310", 3, 310, 0, 0, +1, +1},
    {"z family equal motion", 6, 310, 20, -20, 0, +1},
    {"z family no motion", 6, 310, 0, 0, 0, -1},
    // Vertical motion does nothing to slices 6..8 (but sets step_sign).
    {"slice 6 up", 6, 310, 3, -30, 0, +1},
    {"slice 7 down", 7, 90, -3, 30, 0, -1},
    {"slice 8 up", 8, 180, 0, -30, 0, +1},
    // Horizontal motion turns only slices 6..8, whatever the azimuth.
    {"slice 6 right", 6, 310, 30, 29, +1, +1},
    {"slice 7 left", 7, 90, -30, 3, -1, -1},
    {"slice 8 right at 180", 8, 180, 30, 0, +1, +1},
    {"slice 6 left at 0", 6, 0, -30, -29.5f, -1, -1},
    {"slice 0 right", 0, 310, 30, 0, 0, 7},
    {"slice 1 left", 1, 90, -30, 20, 0, 7},
    {"slice 2 right", 2, 180, 30, -29, 0, 7},
    {"slice 3 left", 3, 310, -30, 0, 0, 7},
    {"slice 4 right", 4, 0, 30, 10, 0, 7},
    {"slice 5 left", 5, 270, -30, -10, 0, 7},
};

TEST_F(drag_test, one_event_steps_the_slice_by_the_sign_its_family_and_the_azimuth_give) {
    for (const drag_case& c : drag_cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        select(c.slice);
        camera::camera_azimuth = c.azimuth;
        press_at(500, 500);
        step_sign = 7;
        const game_state before = capture();

        move_by(1, c.mx, c.my);

        EXPECT_EQ(step_sign, c.sign_after);
        EXPECT_EQ(turn_direction, c.expected);
        EXPECT_EQ(turn_steps, c.expected == 0 ? 0 : 1);
        EXPECT_EQ(position_map_values(), before.map);
        EXPECT_EQ(misplaced_cubie(), "");
        EXPECT_EQ(buffers_made(), c.expected == 0 ? 0 : 9);
        if (c.expected == 0) {
            EXPECT_EQ(capture().vertices, before.vertices);
        }
    }
}

// Every button value but 0, 1 and 2 alone only moves the last position,
// also in the middle of a turn.
TEST_F(drag_test, other_button_values_only_update_the_last_position) {
    for (int16_t button : {3, 4, 5, 6, 7}) {
        for (int16_t slice : {0, 3, 6}) {
            for (int turned : {0, 3}) {
                SCOPED_TRACE("button " + std::to_string(button) + " slice " + std::to_string(slice) + " turned " +
                             std::to_string(turned));
                SetUp();
                select(slice);
                press_at(1000, 1000);
                for (int i = 0; i < turned; ++i) move_by(1, slice > 5 ? 40.0f : 0.0f, slice > 5 ? 0.0f : -40.0f);
                game_state expected = capture();
                for (auto [mx, my] : {std::pair{600.0f, 0.0f}, {0.0f, -600.0f}, {0.0f, 0.0f}, {-30.0f, 30.0f}}) {
                    move_by(button, mx, my);
                    expected.last_x += mx;
                    expected.last_y += my;
                    EXPECT_EQ(capture(), expected);
                }
            }
        }
    }
}

// A drag of n events that each step the slice the same way, for each
// family: the motion and the sign it gives at the start view (azimuth 310).
struct turn_case {
    int16_t slice;
    float mx, my;
    int16_t sign;
};
const turn_case turn_cases[] = {
    {0, 0, -40, +1}, {0, 0, 40, -1}, {1, 5, -40, +1}, {2, -5, 40, -1}, {3, 0, -40, -1}, {3, 0, 40, +1},
    {4, 0, 40, +1},  {5, 0, -40, -1}, {6, 40, 0, +1}, {6, -40, 0, -1}, {7, 40, 5, +1}, {8, -40, -5, -1},
};

std::string turn_trace(const turn_case& c) {
    return "slice " + std::to_string(c.slice) + " sign " + std::to_string(c.sign);
}

TEST_F(drag_test, ten_steps_one_way_commit_one_quarter_turn_and_end_at_rest) {
    for (const turn_case& c : turn_cases) {
        SCOPED_TRACE(turn_trace(c));
        SetUp();
        select(c.slice);
        press_at(2000, 2000);
        for (int16_t k = 1; k <= 9; ++k) {
            move_by(1, c.mx, c.my);
            ASSERT_EQ(turn_steps, k);
            ASSERT_EQ(turn_direction, c.sign);
            ASSERT_EQ(position_map_values(), identity_map());
            EXPECT_EQ(misplaced_cubie(), "") << "after step " << k;
        }
        move_by(1, c.mx, c.my);
        EXPECT_EQ(turn_steps, 0);
        EXPECT_EQ(turn_direction, 0);
        EXPECT_EQ(buffers_made(), 90);
        // At rest every cubie is at the place of its position: the map was
        // permuted exactly once, the way the vertices went.
        EXPECT_NE(position_map_values(), identity_map());
        EXPECT_EQ(misplaced_cubie(), "");

        // The drag goes on into a new turn at once.
        move_by(1, c.mx, c.my);
        EXPECT_EQ(turn_steps, 1);
        EXPECT_EQ(turn_direction, c.sign);
        EXPECT_EQ(misplaced_cubie(), "");
    }
}

TEST_F(drag_test, a_quarter_turn_of_slice_0_moves_the_cubies_as_the_turn_does) {
    press_at(2000, 2000);
    for (int i = 0; i < 10; ++i) move_by(1, 0, -40);
    const std::vector<int> map = position_map_values();
    EXPECT_EQ(std::vector<int>(map.begin(), map.begin() + 9), (std::vector<int>{2, 5, 8, 1, 4, 7, 0, 3, 6}));
    // Without a new selection the list still names the same nine cubies.
    EXPECT_EQ(cubie_list(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(drag_test, steps_against_the_turn_count_back) {
    for (const turn_case& c : turn_cases) {
        SCOPED_TRACE(turn_trace(c));
        SetUp();
        select(c.slice);
        press_at(2000, 2000);
        for (int i = 0; i < 9; ++i) move_by(1, c.mx, c.my);
        move_by(1, -c.mx, -c.my);
        EXPECT_EQ(turn_steps, 8);
        EXPECT_EQ(turn_direction, c.sign);
        EXPECT_EQ(position_map_values(), identity_map());
        EXPECT_EQ(misplaced_cubie(), "");

        // One forward and one back from rest: at rest, nothing committed,
        // and the next step may start a turn the other way.
        SetUp();
        select(c.slice);
        press_at(2000, 2000);
        move_by(1, c.mx, c.my);
        move_by(1, -c.mx, -c.my);
        EXPECT_EQ(turn_steps, 0);
        EXPECT_EQ(turn_direction, 0);
        EXPECT_EQ(position_map_values(), identity_map());
        EXPECT_EQ(misplaced_cubie(), "");
        move_by(1, -c.mx, -c.my);
        EXPECT_EQ(turn_steps, 1);
        EXPECT_EQ(turn_direction, -c.sign);
    }
}

TEST_F(drag_test, a_fast_drag_makes_one_step_per_event) {
    press_at(0, 7000);
    move_by(1, 0, -6000);
    EXPECT_EQ(turn_steps, 1);
    EXPECT_EQ(buffers_made(), 9);
}

// The accumulator alone: each step counted from a given state.
TEST_F(drag_test, count_turn_step_follows_the_running_direction) {
    struct count_case {
        int16_t steps, direction, sign, steps_after, direction_after;
    };
    const count_case cases[] = {
        {0, 0, +1, 1, +1}, {0, 0, -1, 1, -1}, {3, +1, +1, 4, +1}, {3, +1, -1, 2, +1},
        {1, -1, +1, 0, 0}, {1, +1, -1, 0, 0}, {9, -1, -1, 0, 0},  {9, -1, +1, 8, -1},
    };
    for (const count_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps) + " steps, direction " + std::to_string(c.direction) + ", sign " +
                     std::to_string(c.sign));
        SetUp();
        turn_steps = c.steps;
        turn_direction = c.direction;
        step_sign = c.sign;
        mouse::count_turn_step();
        EXPECT_EQ(turn_steps, c.steps_after);
        EXPECT_EQ(turn_direction, c.direction_after);
        EXPECT_EQ(position_map_values() == identity_map(), !(c.steps == 9 && c.sign == c.direction));
    }
}

}  // namespace
}  // namespace mouse_test

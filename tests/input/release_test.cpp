// Releasing a button: a partial turn of slices 0..5 turns back or on to rest.
#include "mouse_fixture.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace mouse_test {
namespace {

using flash_rotate::turn_direction;
using flash_rotate::turn_steps;

class release_test : public mouse_fixture {};

struct release_case {
    int16_t slice;
    float my;  // each drag event's vertical motion
    int16_t sign;
};
const release_case release_cases[] = {{0, -40, +1}, {0, 40, -1}, {2, -40, +1}, {3, -40, -1}, {4, 40, +1}};

TEST_F(release_test, under_five_steps_turn_back_and_five_or_more_complete_the_turn) {
    for (const release_case& c : release_cases) {
        for (int n : {0, 1, 4, 5, 9}) {
            SCOPED_TRACE("slice " + std::to_string(c.slice) + " sign " + std::to_string(c.sign) + " after " +
                         std::to_string(n) + " steps");
            SetUp();
            select(c.slice);
            press_at(5000, 5000);
            for (int i = 0; i < n; ++i) move_by(1, 0, c.my);
            ASSERT_EQ(turn_steps, n);
            const game_state before = capture();
            const long long made = buffers_made();

            mouse::mouse_up_event(1, 0, 123, 456);

            EXPECT_EQ(turn_steps, 0);
            EXPECT_EQ(turn_direction, 0);
            const int steps = n < 5 ? n : 10 - n;
            EXPECT_EQ(buffers_made() - made, 9LL * steps);
            if (n < 5) {
                EXPECT_EQ(position_map_values(), identity_map());
            } else {
                EXPECT_NE(position_map_values(), identity_map());
            }
            // At rest the picture matches the map: for n >= 5 the map was
            // permuted once, the way the slice was turned on.
            EXPECT_EQ(misplaced_cubie(), "");
            // The release neither moves the last position nor the selection.
            EXPECT_EQ(mouse::last_mouse_x, before.last_x);
            EXPECT_EQ(mouse::last_mouse_y, before.last_y);
            EXPECT_EQ(cubie_list(), before.cubies);

            // The next step starts a new turn.
            move_by(1, 0, -c.my);
            EXPECT_EQ(turn_steps, 1);
            EXPECT_EQ(turn_direction, -c.sign);
        }
    }
}

TEST_F(release_test, a_release_completing_a_turn_matches_dragging_all_the_way) {
    press_at(5000, 5000);
    for (int i = 0; i < 6; ++i) move_by(1, 0, -40);
    mouse::mouse_up_event(1, 0, 0, 0);
    const game_state released = capture();

    SetUp();
    press_at(5000, 5000);
    for (int i = 0; i < 10; ++i) move_by(1, 0, -40);
    game_state dragged = capture();
    dragged.last_x = released.last_x;
    dragged.last_y = released.last_y;
    EXPECT_EQ(released, dragged);
}

TEST_F(release_test, a_turn_back_restores_the_vertices_within_float_rounding) {
    const game_state start = capture();
    press_at(5000, 5000);
    for (int i = 0; i < 4; ++i) move_by(1, 0, -40);
    mouse::mouse_up_event(1, 0, 0, 0);
    const game_state after = capture();
    ASSERT_EQ(after.vertices.size(), start.vertices.size());
    for (std::size_t i = 0; i < after.vertices.size(); ++i)
        ASSERT_NEAR(after.vertices[i], start.vertices[i], 1e-5) << "coordinate " << i;
}

}  // namespace
}  // namespace mouse_test

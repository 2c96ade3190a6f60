// A release of slices 6..8 lets window events through between its steps:
// timer ticks run at once, mouse events wait until the snap is done.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "input/camera.hpp"
#include "mouse_fixture.hpp"
#include "platform/headless/headless_windowing.hpp"
#include "shell/zarvo.hpp"

namespace mouse_test {
namespace {

using hw = platform::headless_windowing;
using flash_rotate::turn_direction;
using flash_rotate::turn_steps;

class snap_test : public mouse_fixture {
protected:
    // Runs body as the window's load event, so that the headless layer is
    // the host whose pump the snap calls; the mouse events of the script go
    // straight to the mouse module, ticks to the flash and then to on_tick.
    int run_session(const std::function<void()>& body, const std::function<void()>& on_tick = {}) {
        platform::window_events events;
        events.load = body;
        events.mouse_down = mouse::mouse_down_event;
        events.mouse_move = mouse::mouse_move_event;
        events.mouse_up = mouse::mouse_up_event;
        events.timer1 = [on_tick] {
            Zarvo::timer1_tick();
            if (on_tick) on_tick();
        };
        return window_.run(platform::window_style{}, events);
    }

    hw window_;
};

TEST_F(snap_test, only_slices_6_to_8_pump_events_once_per_step) {
    struct pump_case {
        int16_t slice;
        float mx, my;
    };
    for (const pump_case& c : {pump_case{0, 0, -40}, {3, 0, 40}, {6, 40, 0}, {6, -40, 0}, {8, 40, 0}}) {
        for (int n : {0, 1, 4, 5, 9}) {
            SCOPED_TRACE("slice " + std::to_string(c.slice) + " motion " + std::to_string(c.mx) + " after " +
                         std::to_string(n) + " steps");
            SetUp();
            window_ = hw{};
            int64_t pumps = -1;
            run_session([&] {
                select(c.slice);
                press_at(6000, 6000);
                for (int i = 0; i < n; ++i) move_by(1, c.mx, c.my);
                const int64_t before = window_.pump_count();
                mouse::mouse_up_event(1, 0, 0, 0);
                pumps = window_.pump_count() - before;
            });
            const int steps = n < 5 ? n : 10 - n;
            EXPECT_EQ(pumps, c.slice > 5 ? steps : 0);
            EXPECT_EQ(buffers_made(), 9LL * (n + steps));
            EXPECT_EQ(turn_steps, 0);
            EXPECT_EQ(turn_direction, 0);
            EXPECT_EQ(position_map_values() == identity_map(), n < 5);
            EXPECT_EQ(misplaced_cubie(), "");
        }
    }
}

// What the game looks like to a tick that arrives during the snap.
struct seen_at_tick {
    int16_t slice, steps, direction, azimuth;
    std::vector<int> cubies, map;
    float angle_z, last_x, last_y;
    long long buffers;
    int flash_frame;
};

TEST_F(snap_test, mouse_events_queued_behind_a_snap_wait_until_it_is_committed) {
    // Slice 6 dragged six steps right: the release completes the turn with
    // four more steps, pumping after each.
    const float x0 = 6000, y0 = 6000;
    auto drag_six = [&] {
        select(6);
        press_at(x0, y0);
        for (int i = 0; i < 6; ++i) move_by(1, 40, 0);
    };
    // Behind the release: a tick and mouse events for each of the four
    // pumps. Each would change the snap's slice or turn if it ran at once: a
    // swipe selects slice 0, a left step turns, an orbit re-selects, a press
    // moves the pointer, a release would snap again.
    const float x = x0 + 240, y = y0;
    const std::vector<hw::item> behind = {
        hw::tick(), hw::mouse_move_twips(0, 0, x + 300, y), hw::pump_break(),
        hw::tick(), hw::mouse_move_twips(1, 0, x + 300, y - 400), hw::pump_break(),
        hw::tick(), hw::mouse_move_twips(2, 0, x + 700, y - 400), hw::mouse_down_twips(1, 0, x, y),
        hw::pump_break(),
        hw::tick(), hw::mouse_move_twips(1, 0, x, y - 500), hw::mouse_up_twips(1, 0, x, y),
        hw::mouse_move_twips(1, 0, x, y - 900), hw::pump_break(),
    };

    std::vector<seen_at_tick> seen;
    Zarvo::flash_step = 1.0f;
    run_session(
        [&] {
            drag_six();
            window_.post(hw::mouse_up_twips(1, 0, x, y));
            for (const hw::item& it : behind) window_.post(it);
            window_.pump_events();
        },
        [&] {
            seen.push_back({flash_rotate::selected_slice, turn_steps, turn_direction, camera::camera_azimuth,
                            cubie_list(), position_map_values(), flash_rotate::step_angle_z, mouse::last_mouse_x,
                            mouse::last_mouse_y, buffers_made(), Zarvo::flash_frame});
        });
    const game_state after = capture();
    EXPECT_EQ(window_.pending_items(), 0u);

    // Each tick ran between two steps of the snap, and the flash moved on;
    // the slice, its cubies and angles, the turn and the map were as at the
    // release, the pointer where the drag left it.
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t k = 0; k < seen.size(); ++k) {
        SCOPED_TRACE("tick " + std::to_string(k + 1));
        const seen_at_tick& s = seen[k];
        EXPECT_EQ(s.flash_frame, static_cast<int>(k + 1));
        EXPECT_EQ(s.buffers, 9LL * (6 + k + 1));
        EXPECT_EQ(s.slice, 6);
        EXPECT_EQ(s.cubies, (std::vector<int>{0, 1, 2, 9, 10, 11, 18, 19, 20}));
        EXPECT_EQ(s.angle_z, -0.157079637f);
        EXPECT_EQ(s.steps, 6);
        EXPECT_EQ(s.direction, 1);
        EXPECT_EQ(s.map, identity_map());
        EXPECT_EQ(s.azimuth, 310);
        EXPECT_EQ(s.last_x, x0 + 240);
        EXPECT_EQ(s.last_y, y0);
    }

    // Afterwards the held events ran in their order, as if they had come
    // after the release: the same game as handling them one by one.
    SetUp();
    window_ = hw{};
    run_session([&] {
        drag_six();
        mouse::mouse_up_event(1, 0, x, y);
        for (const hw::item& it : behind) {
            if (it.kind == hw::item_kind::mouse_move) mouse::mouse_move_event(it.code, 0, it.x, it.y);
            if (it.kind == hw::item_kind::mouse_down) mouse::mouse_down_event(it.code, 0, it.x, it.y);
            if (it.kind == hw::item_kind::mouse_up) mouse::mouse_up_event(it.code, 0, it.x, it.y);
        }
    });
    EXPECT_EQ(after, capture());
    // That game: slice 0 chosen, one step up turned and released back, one
    // more step up pending, the camera one step further round.
    EXPECT_EQ(after.slice, 0);
    EXPECT_EQ(after.steps, 1);
    EXPECT_EQ(after.azimuth, 315);
}

TEST_F(snap_test, a_release_held_behind_a_snap_snaps_its_own_turn_afterwards) {
    // Behind the release of slice 6 (five steps, completing): five left
    // steps of slice 6 and a second release, all held; once the first snap
    // is committed they turn the slice five steps back from rest, and the
    // second release completes that turn the other way.
    const std::vector<hw::item> behind = {
        hw::mouse_move_twips(1, 0, 5960, 6000), hw::mouse_move_twips(1, 0, 5920, 6000),
        hw::mouse_move_twips(1, 0, 5880, 6000), hw::mouse_move_twips(1, 0, 5840, 6000),
        hw::mouse_move_twips(1, 0, 5800, 6000), hw::mouse_up_twips(1, 0, 5800, 6000),
        hw::tick(), hw::pump_break(),
    };
    int ticks_during_snaps = 0;
    run_session(
        [&] {
            select(6);
            press_at(5800, 6000);
            for (int i = 0; i < 5; ++i) move_by(1, 40, 0);
            window_.post(hw::mouse_up_twips(1, 0, 6000, 6000));
            for (const hw::item& it : behind) window_.post(it);
            window_.pump_events();
        },
        [&] { ticks_during_snaps += mouse::blocks::snap_in_progress ? 1 : 0; });
    EXPECT_EQ(ticks_during_snaps, 1);
    EXPECT_EQ(turn_steps, 0);
    EXPECT_EQ(turn_direction, 0);
    // A quarter turn one way and one the other: back to the start.
    EXPECT_EQ(position_map_values(), identity_map());
    EXPECT_EQ(misplaced_cubie(), "");
    EXPECT_EQ(buffers_made(), 9LL * 20);
}

}  // namespace
}  // namespace mouse_test

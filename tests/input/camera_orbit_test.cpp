// The right-button orbit of the camera and the no-button slice choice.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input/camera.hpp"
#include "mouse_fixture.hpp"

namespace mouse_test {
namespace {

using camera::camera_azimuth;
using camera::camera_elevation;

class orbit_test : public mouse_fixture {
protected:
    // The eye and target the angles put the camera at, worked out here in
    // double: the eye 25 units out, the target 2 units out a quarter turn
    // behind the eye's azimuth.
    static void expect_camera_at_angles() {
        const double a = camera_azimuth * 3.14159265358979323846 / 180;
        const double e = camera_elevation;
        EXPECT_NEAR(camera::eye_position.x, 25 * std::cos(e) * std::cos(a), 1e-4);
        EXPECT_NEAR(camera::eye_position.y, 25 * std::cos(e) * std::sin(a), 1e-4);
        EXPECT_NEAR(camera::eye_position.z, 25 * std::sin(e), 1e-4);
        EXPECT_NEAR(camera::look_target.x, 2 * std::sin(a), 1e-5);
        EXPECT_NEAR(camera::look_target.y, -2 * std::cos(a), 1e-5);
        EXPECT_EQ(camera::look_target.z, 0.0f);
    }
};

TEST_F(orbit_test, moving_right_raises_the_azimuth_and_wraps_past_360) {
    press_at(3000, 3000);
    const std::vector<int> expected = {315, 320, 325, 330, 335, 340, 345, 350, 355, 360, 5, 10};
    for (int az : expected) {
        move_by(2, 45, 30);
        ASSERT_EQ(camera_azimuth, az);
        EXPECT_EQ(camera_elevation, 0.5);
        EXPECT_EQ(flash_rotate::step_sign, 1);
        expect_camera_at_angles();
    }
}

TEST_F(orbit_test, moving_left_lowers_the_azimuth_and_wraps_below_0) {
    camera_azimuth = 10;
    press_at(3000, 3000);
    for (int az : {5, 0, 355, 350}) {
        move_by(2, -45, 30);
        ASSERT_EQ(camera_azimuth, az);
        EXPECT_EQ(flash_rotate::step_sign, -1);
        expect_camera_at_angles();
    }
    // 360 stays as it is until the next step right.
    camera_azimuth = 355;
    move_by(2, 20, 0);
    EXPECT_EQ(camera_azimuth, 360);
    move_by(2, -20, 0);
    EXPECT_EQ(camera_azimuth, 355);
}

TEST_F(orbit_test, the_elevation_is_clamped_to_exactly_1_4_each_way) {
    press_at(3000, 3000);
    double expected = 0.5;
    for (int i = 1; i <= 12; ++i) {
        move_by(2, 0, -30);  // up
        expected = expected + 0.1;
        if (expected > 1.4) expected = 1.4;
        ASSERT_EQ(camera_elevation, expected) << "step " << i;
        // Nine steps up from 0.5 reach the limit, not fewer.
        EXPECT_EQ(camera_elevation == 1.4, i >= 9) << "step " << i;
        EXPECT_EQ(flash_rotate::step_sign, 1);
        expect_camera_at_angles();
    }
    EXPECT_EQ(camera_elevation, 1.4);
    for (int i = 0; i < 40; ++i) move_by(2, 0, 30);  // down
    EXPECT_EQ(camera_elevation, -1.4);
    EXPECT_EQ(flash_rotate::step_sign, -1);
    expect_camera_at_angles();
    EXPECT_EQ(camera_azimuth, 310);
}

TEST_F(orbit_test, equal_motion_and_no_motion_move_the_elevation) {
    struct orbit_case {
        float mx, my;
        double elevation;
    };
    const orbit_case cases[] = {{25, -25, 0.6}, {-25, 25, 0.4}, {25, 25, 0.4}, {0, 0, 0.4}};
    for (const orbit_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mx) + ", " + std::to_string(c.my));
        SetUp();
        press_at(3000, 3000);
        move_by(2, c.mx, c.my);
        EXPECT_EQ(camera_azimuth, 310);
        EXPECT_DOUBLE_EQ(camera_elevation, c.elevation);
        expect_camera_at_angles();
    }
}

TEST_F(orbit_test, every_orbit_step_selects_the_slice_again) {
    // A quarter turn leaves the list in its old order; a new selection
    // rebuilds it from the map.
    press_at(3000, 3000);
    for (int i = 0; i < 10; ++i) move_by(1, 0, -40);
    ASSERT_EQ(cubie_list(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    move_by(2, 40, 0);
    EXPECT_EQ(flash_rotate::selected_slice, 0);
    EXPECT_EQ(cubie_list(), (std::vector<int>{2, 5, 8, 1, 4, 7, 0, 3, 6}));
}

TEST_F(orbit_test, a_release_after_orbiting_changes_no_angle) {
    press_at(3000, 3000);
    move_by(2, 40, 0);
    move_by(2, 0, -40);
    const game_state before = capture();
    mouse::mouse_up_event(2, 0, 9000, 9000);
    EXPECT_EQ(capture(), before);
}

class slice_choice_test : public mouse_fixture {};

// A no-button move from (0, 0) by (mx, my), starting on a slice.
struct choice_case {
    const char* name;
    int16_t from;
    float x, y;
    int16_t to;  // -1: nothing happens
};
const choice_case choice_cases[] = {
    {"horizontal from 0", 0, 126, 100, 3},
    {"horizontal from 3", 3, -126, 100, 0},
    {"horizontal from 6", 6, 126, -100, 0},
    {"vertical from 0", 0, 74, 100, 6},
    {"vertical from 3", 3, 0, -26, 6},
    {"exactly 25 ahead horizontally", 0, 125, 100, -1},
    {"exactly 25 ahead vertically", 0, 75, 100, -1},
    {"exactly 25 ahead horizontally from 6", 6, -125, -100, -1},
    {"exactly 25 ahead vertically from 3", 3, 0, 25, -1},
    {"no motion", 3, 0, 0, -1},
    {"equal motion", 0, 300, -300, -1},
    // In float, 16777218 + 25 rounds to 16777244: a lead of 26 is not enough
    // there (it would be in double).
    {"threshold sum in float", 0, 16777244, 16777218, -1},
    {"threshold sum in float, one step further", 0, 16777246, 16777218, 3},
};

TEST_F(slice_choice_test, one_axis_more_than_25_twips_ahead_chooses_the_family) {
    for (const choice_case& c : choice_cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        select(c.from);
        const game_state before = capture();
        // The first move after start-up measures from (0, 0).
        mouse::track_mouse(0, c.x, c.y);
        if (c.to < 0) {
            game_state expected = before;
            expected.last_x = c.x;
            expected.last_y = c.y;
            EXPECT_EQ(capture(), expected);
        } else {
            EXPECT_EQ(flash_rotate::selected_slice, c.to);
            std::vector<int> expected;
            for (int p : slice_positions()[static_cast<std::size_t>(c.to)]) expected.push_back(p);
            EXPECT_EQ(cubie_list(), expected);
            EXPECT_EQ(flash_rotate::turn_steps, 0);
            EXPECT_EQ(capture().vertices, before.vertices);
        }
    }
}

TEST_F(slice_choice_test, the_threshold_applies_between_consecutive_moves) {
    // Each move is measured from the one before, not from a press.
    mouse::track_mouse(0, 10, 10);
    EXPECT_EQ(flash_rotate::selected_slice, 0);
    mouse::track_mouse(0, 40, 10);
    EXPECT_EQ(flash_rotate::selected_slice, 3);
    mouse::track_mouse(0, 70, 12);
    EXPECT_EQ(flash_rotate::selected_slice, 0);
    mouse::track_mouse(0, 80, 12);  // 10 twips: too little
    EXPECT_EQ(flash_rotate::selected_slice, 0);
    mouse::track_mouse(0, 81, 50);
    EXPECT_EQ(flash_rotate::selected_slice, 6);
}

TEST_F(slice_choice_test, a_vertical_move_on_slice_6_selects_it_again) {
    select(6);
    press_at(4000, 4000);
    for (int i = 0; i < 10; ++i) move_by(1, 40, 0);
    ASSERT_EQ(cubie_list(), (std::vector<int>{0, 1, 2, 9, 10, 11, 18, 19, 20}));
    move_by(0, 0, 60);
    EXPECT_EQ(flash_rotate::selected_slice, 6);
    std::vector<int> expected;
    for (int p : slice_positions()[6]) expected.push_back(flash_rotate::position_map[p]);
    EXPECT_EQ(cubie_list(), expected);
    EXPECT_NE(expected, (std::vector<int>{0, 1, 2, 9, 10, 11, 18, 19, 20}));
}

TEST_F(slice_choice_test, the_first_left_drag_after_start_up_measures_from_the_origin) {
    // No press before: the pointer at (900, 100) counts as a move of 900
    // right and 100 down, horizontal, which slice 0 ignores and slice 6
    // turns by +1.
    mouse::track_mouse(1, 900, 100);
    EXPECT_EQ(flash_rotate::turn_steps, 0);
    SetUp();
    select(6);
    mouse::track_mouse(1, 900, 100);
    EXPECT_EQ(flash_rotate::turn_direction, 1);
    EXPECT_EQ(mouse::last_mouse_x, 900.0f);
    EXPECT_EQ(mouse::last_mouse_y, 100.0f);
}

}  // namespace
}  // namespace mouse_test

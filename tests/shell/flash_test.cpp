// The selected slice's highlight flash: Timer1 moves flash_frame up and down
// between 0 and 4, and each frame draws the slice with that slot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/initialize.hpp"
#include "model/flash_rotate.hpp"
#include "session.hpp"
#include "shell/zarvo.hpp"

namespace {

using namespace session;

class Flash : public ::testing::Test {
protected:
    harness::scene_dir data{generated_data()};
    harness::headless_game game{data.path()};

    // The texture each frame's highlight pass drew with, frame by frame.
    std::vector<std::string> highlight_textures() {
        std::vector<std::string> seen;
        const auto calls = game.device().calls("SetTexture");
        for (std::size_t i = 1; i < calls.size(); i += 3) seen.push_back(calls[i]);
        return seen;
    }
    std::string slot(int n) { return "SetTexture(0, " + game.device().name_of(initialize::cubie_textures[n]) + ")"; }
};

TEST_F(Flash, RunsOneTwoThreeFourThreeTwoOneZeroOneFromStartUp) {
    std::vector<int> frames_seen;
    std::vector<bool> step_negative;
    game.on_frame([&](int64_t frame) {
        if (frame > 1) {
            frames_seen.push_back(Zarvo::flash_frame);
            step_negative.push_back(std::signbit(Zarvo::flash_step));
        }
        game.window().post(hw::tick());
    });
    EXPECT_EQ(game.run_frames(10), 0);
    EXPECT_EQ(frames_seen, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 0, 1}));
    // The direction turns on the tick that stores 4 and on the one that
    // stores 0.
    EXPECT_EQ(step_negative, (std::vector<bool>{false, false, false, true, true, true, true, false, false}));
    // Each frame drew the slice with the slot of the moment.
    std::vector<std::string> expected = {slot(0)};
    for (int f : frames_seen) expected.push_back(slot(f));
    EXPECT_EQ(highlight_textures(), expected);
}

TEST_F(Flash, TicksEvery150MillisecondsOfTheWindowsClock) {
    std::vector<int> seen;
    game.on_frame([&](int64_t frame) {
        seen.push_back(Zarvo::flash_frame);
        // 149 ms: no tick; 1 ms more: one; then 3 intervals at once; then a
        // whole cycle of 8.
        if (frame == 1) game.window().post(hw::advance(149));
        if (frame == 2) game.window().post(hw::advance(1));
        if (frame == 3) game.window().post(hw::advance(450));
        if (frame == 4) game.window().post(hw::advance(1200));
    });
    EXPECT_EQ(game.run_frames(5), 0);
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 4, 4}));
    EXPECT_EQ(game.window().ticks_delivered(), 12);
}

TEST_F(Flash, ATickBeforeStartUpLeavesFlashFrameAtZero) {
    // In the help box: a tick, a pump to look at it, then OK.
    game.window().post({hw::tick(), hw::pump_break(), hw::close_box()});
    bool looked = false;
    game.on_pump([&](int64_t pump) {
        if (pump != 1) return;
        looked = true;
        EXPECT_TRUE(game.window().in_message_box());
        EXPECT_EQ(Zarvo::flash_frame, 0);
        // 0 + 0.0 is 0, which turns the step: -0.0.
        EXPECT_EQ(Zarvo::flash_step, 0.0f);
        EXPECT_TRUE(std::signbit(Zarvo::flash_step));
    });
    std::vector<int> seen;
    game.on_frame([&](int64_t) {
        seen.push_back(Zarvo::flash_frame);
        game.window().post(hw::tick());
    });
    EXPECT_EQ(game.run_frames(3), 0);
    EXPECT_TRUE(looked);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST_F(Flash, SelectingAnotherSliceNeitherRestartsNorSkipsTheCycle) {
    std::vector<int> seen;
    game.on_frame([&](int64_t frame) {
        seen.push_back(Zarvo::flash_frame);
        // After three ticks, a swipe with no button selects slice 3 in the
        // same pump as the next tick.
        if (frame == 4) game.window().post(hw::mouse_move_twips(0, 0, 3000, 0));
        game.window().post(hw::tick());
    });
    EXPECT_EQ(game.run_frames(7), 0);
    EXPECT_EQ(flash_rotate::selected_slice, 3);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 3, 2}));
    // Frame 5 drew slice 3 with slot 4.
    const auto frame5 = slice(game.device().log(), "SetTransform(2,", "Present(", 4);
    ASSERT_GT(frame5.size(), 60u);
    EXPECT_EQ(frame5[59], slot(4));
    EXPECT_EQ(frame5[62], "SetStreamSource(0, " + game.device().name_of(initialize::cubie_buffers[3]) + ", 28)");
}

}  // namespace

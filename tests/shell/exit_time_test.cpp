// The game's state outlives everything that may touch it at exit. Two child
// runs of this program show it (and valgrind, run over them, sees no invalid
// access): one keeps a headless game played during main in a static and
// destroys it, then builds and plays another, from that static's
// destructor, once static destruction has begun; the other ends the process in
// the middle of a turn, without the game's shutdown, with the buffers, the
// textures and the device still held.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "common/child_run.hpp"
#include "d3d/backend.hpp"
#include "model/flash_rotate.hpp"
#include "platform/windowing.hpp"
#include "session.hpp"
#include "harness/headless_game.hpp"

namespace {

using session::hw;

using test_support::child_case;
using test_support::register_child;

// Slice 6 chosen by a vertical move, two sideways drag steps, then at
// frame 3 a release whose snap back lets the moves behind it wait: the
// turn state, the held events and the buffers all in use. Ends the process
// there when asked, before the game's shutdown; else ends by Esc.
int play(harness::headless_game& game, bool end_process_mid_turn) {
    game.device().set_logging(false);
    game.on_frame([&](int64_t frame) {
        auto& w = game.window();
        if (frame == 1) {
            w.post(hw::mouse_move(0, 0, 500, 300));
            w.post(hw::mouse_move(0, 0, 500, 400));
            w.post(hw::mouse_down(platform::button_left, 0, 500, 400));
        }
        if (frame < 3) {
            w.post(hw::mouse_move(platform::button_left, 0, 500 + 10 * static_cast<int>(frame), 400));
            return;
        }
        if (end_process_mid_turn) {
            std::cout << "leaving mid-turn at frame " << frame << ", slice " << flash_rotate::selected_slice
                      << ", turn_steps " << flash_rotate::turn_steps << ", " << game.device().live_buffers()
                      << " buffers live" << std::endl;
            std::exit(0);
        }
        if (frame == 3) {
            w.post(hw::mouse_up(platform::button_left, 0, 520, 400));
            w.post(hw::mouse_move(0, 0, 530, 400));
            w.post(hw::mouse_move(0, 0, 540, 400));
        }
    });
    return game.run_frames(4);
}

// Made before main, so destroyed after everything made during it, once
// static destruction is well under way. It holds a game a child run played
// during main, destroys it then, and builds and plays another.
struct late_games {
    ~late_games() {
        if (!child_case("game-at-exit")) return;
        played_in_main.reset();
        harness::headless_game game(session::generated_data());
        const int status = play(game, false);
        std::cout << "game at exit: status " << status << ", " << game.frames() << " frames, slice "
                  << flash_rotate::selected_slice << ", turn_steps " << flash_rotate::turn_steps << std::endl;
        if (status != 0) std::_Exit(3);
    }
    std::optional<harness::headless_game> played_in_main;
} games_at_exit;

// The child runs exist only when a child run is asked for.
const bool children_registered = [] {
    if (child_case("game-at-exit"))
        register_child("KeepsAGamePastMain", [] {
            auto& game = games_at_exit.played_in_main.emplace(session::generated_data());
            ASSERT_EQ(play(game, false), 0) << game.error_output();
        });
    if (child_case("exit-mid-turn"))
        register_child("LeavesMidTurn", [] {
            harness::headless_game game(session::generated_data());
            play(game, true);
            ADD_FAILURE() << "the process did not end in the frame hook";
        });
    return true;
}();

TEST(ExitTime, HeadlessGamesDestroyedAndPlayedDuringStaticDestructionRunAndEndCleanly) {
    const test_support::program_run child = test_support::run_child("game-at-exit", "KeepsAGamePastMain");
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_NE(child.output.find("game at exit: status 0, 4 frames, slice 3, turn_steps 0"), std::string::npos)
        << child.output;
}

TEST(ExitTime, EndingTheProcessMidTurnWithoutTheShutdownEndsCleanly) {
    const test_support::program_run child = test_support::run_child("exit-mid-turn", "LeavesMidTurn");
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_NE(child.output.find("leaving mid-turn at frame 3, slice 6, turn_steps 2, 28 buffers live"), std::string::npos)
        << child.output;
}

}  // namespace

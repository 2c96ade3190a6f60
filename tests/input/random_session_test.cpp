// The whole game on the headless layers under a long run of random mouse
// events, the buttons pressed and released as a hand would: between frames
// the turn state, the position map, the selection and the picture must
// keep to their rules.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "input/mouse_blocks.hpp"
#include "input/random_session.hpp"
#include "harness/headless_game.hpp"

namespace {

TEST(random_session, a_hundred_thousand_random_mouse_events_keep_the_puzzle_whole) {
    constexpr long long events_wanted = 100'000;
    harness::headless_game game(ZARVO_DATA_DIR);
    game.device().set_logging(false);
    input_test::random_session session(20261218, 7);
    const input_test::random_hand& hand = session.hand;
    const long long& posted = session.posted;

    input_test::session_rules rules(hand, 1e-3);
    long long pumps_held = 0;

    game.on_frame([&](int64_t frame) {
        if (frame > 1) rules.check();
        if (::testing::Test::HasFatalFailure() || posted >= events_wanted) {
            game.press_escape();
            return;
        }
        session.post_frame(game.window());
    });
    game.on_pump([&](int64_t) {
        if (mouse::blocks::snap_in_progress && game.window().pending_items() > 0) ++pumps_held;
    });

    EXPECT_EQ(game.run(), 0) << game.error_output();
    if (::testing::Test::HasFatalFailure()) return;  // the session stopped at the broken rule
    EXPECT_GE(posted, events_wanted);
    for (int b = 0; b < 8; ++b) EXPECT_GT(hand.moves_with[static_cast<std::size_t>(b)], 100) << "button value " << b;
    EXPECT_GT(hand.releases, 2000);
    EXPECT_GT(rules.map_changes, 200);
    EXPECT_GT(rules.rests, 10000);
    EXPECT_GT(rules.exact_selections, 1000);
    EXPECT_GT(pumps_held, 100);
    RecordProperty("worst_rest_error", std::to_string(rules.worst_rest_error));
    std::cout << rules.checks << " checks, " << rules.map_changes << " changes of the map, " << rules.rests
              << " at rest, worst centre error " << rules.worst_rest_error << ", "
              << pumps_held << " snap pumps with events waiting" << std::endl;
}

}  // namespace

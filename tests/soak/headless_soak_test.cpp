// One million random events with frames between them on the headless game:
// mouse moves, presses and releases as a hand makes them, Timer1 ticks and
// keys other than Esc, in bursts now and then. After every frame the turn
// state, the position map, the selection and the highlight keep to their
// rules, and the device holds exactly the buffers and textures it held
// after the first frame. Under AddressSanitizer the run is a tenth as long.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iostream>

#include "graphics/initialize.hpp"
#include "input/random_session.hpp"
#include "harness/headless_game.hpp"
#include "shell/zarvo.hpp"
#include "soak/sanitized.hpp"

namespace {

constexpr long long events_wanted = ZARVO_SOAK_SANITIZED ? 100'000 : 1'000'000;

TEST(soak, a_million_random_events_keep_the_rules_and_the_device_holds_no_more) {
    harness::headless_game game(ZARVO_DATA_DIR);
    game.device().set_logging(false);
    input_test::random_session session(424242, 2718, {.tick_percent = 4, .key_percent = 2});
    const long long &posted = session.posted, &ticks = session.ticks, &keys = session.keys;
    input_test::session_rules rules(session.hand, 1e-3);

    size_t buffers = 0, textures = 0;
    long long frames_checked = 0;
    game.on_frame([&](int64_t frame) {
        auto& device = game.device();
        if (frame == 1) {
            buffers = device.live_buffers();
            textures = device.live_textures();
        } else {
            rules.check();
            ++frames_checked;
            ASSERT_EQ(device.live_buffers(), buffers) << "after " << posted << " events";
            ASSERT_EQ(device.live_textures(), textures) << "after " << posted << " events";
            ASSERT_EQ(device.live_devices(), 1u);
            ASSERT_LE(Zarvo::flash_frame, 4);
        }
        if (::testing::Test::HasFatalFailure() || posted >= events_wanted) {
            game.press_escape();
            return;
        }
        session.post_frame(game.window());
    });

    EXPECT_EQ(game.run(), 0) << game.error_output();
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_GE(posted, events_wanted);
    EXPECT_EQ(buffers, 28u);  // 27 cubies and the overlay
    EXPECT_EQ(textures, 6u);  // the frame and the five cubie pictures
    EXPECT_EQ(game.window().ticks_delivered(), ticks);
    EXPECT_GT(rules.map_changes, events_wanted / 500);
    EXPECT_GT(rules.rests, events_wanted / 10);
    EXPECT_GT(rules.exact_selections, events_wanted / 100);
    std::cout << posted << " events (" << ticks << " ticks, " << keys << " keys), " << frames_checked
              << " frames checked, " << rules.map_changes << " changes of the map, " << rules.rests
              << " at rest, worst centre error " << rules.worst_rest_error << "; " << buffers << " buffers and "
              << textures << " textures live throughout" << std::endl;
}

}  // namespace

// The window's event record between the platform and the game: what each
// SDL event becomes (sdl_input's translate), and the one dispatch both
// windowing layers deliver records through, checked on the headless layer
// so that no display is needed.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/event.hpp"
#include "platform/event_trace.hpp"
#include "platform/headless/headless_windowing.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl_events.hpp"
#include "platform/windowing.hpp"

namespace platform {
// Lets GoogleTest name a record in a failure.
void PrintTo(const event& e, std::ostream* os) {
    *os << "{kind " << static_cast<int>(e.kind) << ", code " << e.code << ", shift " << e.shift << ", "
        << (e.twips ? "twips " : "pixels ") << e.x << " " << e.y << "}";
}
}  // namespace platform

namespace {

using platform::event;
using platform::event_kind;
using platform::sdl::translate;

using test_support::sdl_button;
using test_support::sdl_key;
using test_support::sdl_motion;
using test_support::sdl_plain;
using test_support::sdl_window_event;

// One row of the table: the SDL event, the shift state handed to translate beside it, and the
// record expected back. An empty optional means the event must yield no record at all.
struct translation {
    const char* name;
    SDL_Event sdl;
    // Passed as an argument and not read out of the event: the letter row's SDL event carries
    // KMOD_NONE, yet its record must hold shift 6.
    int16_t shift;
    std::optional<event> game;
};

TEST(sdl_translate, each_sdl_event_becomes_the_games_record_or_nothing) {
    // The button rows check a change of numbering as well as the kind: SDL's right button is 3 and
    // becomes 2, its middle button is 2 and becomes 4. A move carries the sum of the buttons held,
    // so left 1 and right 2 give 3. Positions stay in pixels and are not clamped, as -5 and 100000
    // show.
    const std::vector<translation> cases{
        {"esc", sdl_key(SDL_KEYDOWN, SDLK_ESCAPE), 1, platform::key_down_event(27, 1)},
        {"letter", sdl_key(SDL_KEYDOWN, SDLK_a), 6, platform::key_down_event('A', 6)},
        {"key up", sdl_key(SDL_KEYUP, SDLK_ESCAPE), 0, std::nullopt},
        {"key without a code", sdl_key(SDL_KEYDOWN, SDLK_AUDIOPLAY), 0, std::nullopt},
        {"right down", sdl_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2), 0,
         platform::pointer_event(event_kind::mouse_down, 2, 0, 1, 2)},
        {"middle up", sdl_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3, 4), 2,
         platform::pointer_event(event_kind::mouse_up, 4, 2, 3, 4)},
        {"side button", sdl_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 2), 0, std::nullopt},
        {"move, left and right held", sdl_motion(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 10, 20), 1,
         platform::pointer_event(event_kind::mouse_move, 3, 1, 10, 20)},
        {"move beyond the window", sdl_motion(0, -5, 100000), 0,
         platform::pointer_event(event_kind::mouse_move, 0, 0, -5, 100000)},
        {"close button", sdl_window_event(SDL_WINDOWEVENT_CLOSE), 0, platform::close_request_event()},
        {"window shown", sdl_window_event(SDL_WINDOWEVENT_SHOWN), 0, std::nullopt},
        {"quit", sdl_plain(SDL_QUIT), 0, platform::close_request_event()},
        {"text", sdl_plain(SDL_TEXTINPUT), 0, std::nullopt},
        {"wheel", sdl_plain(SDL_MOUSEWHEEL), 0, std::nullopt},
    };
    for (const translation& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the optionals catches a record where none is due, a missing record and a wrong
        // field with the same check.
        EXPECT_EQ(translate(c.sdl, c.shift), c.game);
    }
}

// A window whose handlers trace what they receive; its load event pumps once.
std::vector<std::string> delivered(const std::vector<event>& records, bool covered = false) {
    using hw = platform::headless_windowing;
    // A new window for each call, so nothing queued or covered in one run carries over to the
    // next.
    hw w;
    w.set_echo_reports(false);
    // The screen size matters only once the back buffer covers it; without the cover, 640 pixels
    // still become 640 * 15 = 9600 twips.
    w.set_screen_size(1280, 800);
    // Posting only queues the records. They wait until the load event pumps, which leaves time to
    // change the mapping first.
    for (const event& e : records) w.post(hw::item{e});
    test_support::event_trace recorded;
    // These handlers point back into recorded, so it must stay alive until run has returned. Only
    // load is added here.
    platform::window_events events = recorded.events();
    events.load = [&] {
        // Covering comes before the pump because the mapping in force at delivery counts, not the
        // one in force when the record was posted.
        if (covered) w.cover_with_back_buffer(1024, 768);
        // One pump is enough: no break is posted, so it takes the whole queue.
        w.pump_events();
        // Ends the run from inside load. If load simply returned, the terminate handler would run
        // and add a line to the trace.
        w.end_process(0);
    };
    EXPECT_EQ(w.run(platform::window_style{}, events), 0);
    return recorded.lines;
}

TEST(dispatch, each_record_reaches_its_handler_with_the_games_values) {
    // What the SDL layer's session test pushes, translated, reaches the
    // handlers as it does on the real window.
    std::vector<event> records;
    // Each event is paired with the shift state to translate it with, since the builders are not
    // given one.
    for (const auto& [sdl, shift] : std::vector<std::pair<SDL_Event, int16_t>>{
             {sdl_key(SDL_KEYDOWN, SDLK_ESCAPE), 1},
             {sdl_motion(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 10, 20), 1},
             {sdl_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2), 0},
             {sdl_motion(SDL_BUTTON_MMASK, 3, 4), 0},
             {sdl_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3, 4), 0},
             {sdl_key(SDL_KEYDOWN, SDLK_a), 6},
             {sdl_key(SDL_KEYDOWN, SDLK_RETURN), 0},
             {sdl_window_event(SDL_WINDOWEVENT_CLOSE), 0},
             {sdl_plain(SDL_QUIT), 0},
         }) {
        const std::optional<event> e = translate(sdl, shift);
        // Fatal, because the next line reads the optional's value.
        ASSERT_TRUE(e.has_value());
        records.push_back(*e);
    }
    // The timer record is built directly and goes last, behind the translated ones.
    records.push_back(platform::timer1_event());
    // The window is not covered, so each pixel is 15 twips: the move to 10, 20 arrives as 150 300.
    // The window's close event and SDL_QUIT each give a close line, hence two of them.
    const std::vector<std::string> expected{
        "key 27 1", "move 3 1 150 300", "down 2 0 15 30", "move 4 0 45 60", "up 4 0 45 60",
        "key 65 6", "key 13 0",         "close",          "close",          "tick",
    };
    EXPECT_EQ(delivered(records), expected);
}

TEST(dispatch, pixels_are_mapped_at_delivery_and_twips_pass_as_they_stand) {
    // Covered on a 1280x800 screen: the back buffer shows 1067 pixels wide
    // from x 106.
    const std::vector<event> records{
        platform::pointer_event(event_kind::mouse_move, 0, 0, 640, 400),
        platform::pointer_event(event_kind::mouse_down, 1, 0, 106, 0),
        platform::twips_event(event_kind::mouse_up, 1, 0, 7.5f, -1.0f),
    };
    // Pixel 640 lies 534 into the picture, and 534 * 1024 / 1067 is about 512.5, taken as
    // back-buffer pixel 512, so 7680 twips. Down the screen, 400 * 768 / 800 = 384 gives 5760.
    const std::vector<std::string> expected{"move 0 0 7680 5760", "down 1 0 0 0", "up 1 0 7.5 -1"};
    EXPECT_EQ(delivered(records, true), expected);
    // The same records without the cover: 106 * 15 = 1590. The twips record is the same in both
    // runs.
    const std::vector<std::string> uncovered{"move 0 0 9600 6000", "down 1 0 1590 0", "up 1 0 7.5 -1"};
    EXPECT_EQ(delivered(records, false), uncovered);
}

TEST(dispatch, a_record_whose_handler_the_game_did_not_set_is_dropped) {
    using hw = platform::headless_windowing;
    hw w;
    // The last key stands behind three records that have no handler, so its arrival shows that
    // dropping them does not stop the pump.
    w.post({hw::item{platform::key_down_event(27, 0)}, hw::item{platform::timer1_event()},
            hw::item{platform::pointer_event(event_kind::mouse_move, 0, 0, 1, 1)},
            hw::item{platform::close_request_event()}, hw::key_down(13)});
    std::vector<int16_t> keys;
    platform::window_events events;  // only key_down set
    events.key_down = [&](int16_t code, int16_t) { keys.push_back(code); };
    events.load = [&] {
        w.pump_events();
        w.end_process(0);
    };
    EXPECT_EQ(w.run(platform::window_style{}, events), 0);
    EXPECT_EQ(keys, (std::vector<int16_t>{27, 13}));
    EXPECT_EQ(w.ticks_delivered(), 1);  // counted, though no handler took it
    // Dropped records leave the queue; they are not kept for a later pump.
    EXPECT_EQ(w.pending_items(), 0u);
}

}  // namespace

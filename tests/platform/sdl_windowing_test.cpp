// The SDL windowing layer on a real X display (scripts/with-display.sh
// gives one under make test): the window as created, Timer1 on the real
// clock, the translation and order of SDL's events, full screen, the
// cursor, and the application directory from elsewhere and through a symlink. Events are put
// into SDL's own queue (SDL_PushEvent), so the whole path from SDL's event
// to the game's handler runs; tests/e2e drives the same layer with real
// X input.
#include "platform/sdl/sdl_windowing.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "common/child_run.hpp"
#include "common/system.hpp"
#include "common/temp_dir.hpp"
#include "platform/event_trace.hpp"
#include "platform/pointer_mapping.hpp"
#include "platform/sdl_events.hpp"
#include "platform/windowing.hpp"

namespace {

namespace fs = std::filesystem;
using platform::sdl_windowing;

void push(const SDL_Event& e) {
    SDL_Event copy = e;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}

using test_support::sdl_button;
using test_support::sdl_key;
using test_support::sdl_motion;
using test_support::sdl_plain;
using test_support::sdl_window_event;

class sdl_session : public ::testing::Test {
protected:
    sdl_windowing w;
    test_support::event_trace recorded;
    std::vector<std::string>& trace = recorded.lines;
    std::function<void(int16_t)>& on_key = recorded.on_key;
    platform::window_events events = recorded.events();
    int ticks = 0;
    bool pumping = false;
    bool tick_outside_pump = false;

    void SetUp() override {
        if (!test_support::display_available()) GTEST_SKIP() << "no X display (make test runs these under Xvfb)";
        events.timer1 = [this] {  // counted, not traced: the real clock decides how many
            ++ticks;
            if (!pumping) tick_outside_pump = true;
        };
    }

    void pump() {
        pumping = true;
        w.pump_events();
        pumping = false;
    }

    int run(std::function<void()> body, const platform::window_style& style = {}) {
        events.load = [this, body] {
            body();
            w.end_process(0);
        };
        return w.run(style, events);
    }
};

TEST_F(sdl_session, the_main_window_starts_hidden_with_a_fixed_425_by_323_frame) {
    const int status = run([&] {
        SDL_Window* win = w.sdl_window();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(sdl_windowing::window_from_handle(w.window_handle()), win);
        EXPECT_STREQ(SDL_GetWindowTitle(win), "Zarvo");
        int width = 0, height = 0;
        SDL_GetWindowSize(win, &width, &height);
        EXPECT_EQ(width, 425);
        EXPECT_EQ(height, 323);
        const uint32_t flags = SDL_GetWindowFlags(win);
        EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
        EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
        EXPECT_FALSE(flags & (SDL_WINDOW_RESIZABLE | SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN |
                              SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED));
        w.show_window();
        EXPECT_FALSE(SDL_GetWindowFlags(win) & SDL_WINDOW_HIDDEN);
    });
    EXPECT_EQ(status, 0);
}

TEST_F(sdl_session, ticks_come_only_inside_pumps_and_a_long_wait_gives_one) {
    run([&] {
        w.show_window();  // a shown window: each pump returns at once
        SDL_Delay(500);  // three intervals fall due while nothing pumps
        EXPECT_EQ(ticks, 0);
        pump();
        EXPECT_EQ(ticks, 1);  // merged into one
        while (ticks < 3) {   // and they go on coming while the game pumps
            pump();
            SDL_Delay(5);
        }
    });
    EXPECT_FALSE(tick_outside_pump);
}

TEST_F(sdl_session, sdl_events_reach_the_handlers_in_order_with_the_games_values) {
    run([&] {
        push(sdl_key(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_LSHIFT));
        push(sdl_motion(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 10, 20));  // shift still held
        push(sdl_key(SDL_KEYUP, SDLK_LSHIFT, KMOD_NONE));
        push(sdl_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2));
        push(sdl_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 2));  // not reported
        push(sdl_motion(SDL_BUTTON_MMASK, 3, 4));
        push(sdl_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3, 4));
        push(sdl_key(SDL_KEYDOWN, SDLK_AUDIOPLAY, KMOD_NONE));  // no code for it
        push(sdl_key(SDL_KEYDOWN, SDLK_a, KMOD_LCTRL | KMOD_RALT));
        push(sdl_key(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE));
        push(sdl_window_event(SDL_WINDOWEVENT_CLOSE, w.window_handle()));
        push(sdl_plain(SDL_QUIT));
        EXPECT_TRUE(trace.empty());
        pump();
    });
    const std::vector<std::string> expected{
        "key 27 1",     "move 3 1 150 300", "down 2 0 15 30", "move 4 0 45 60", "up 4 0 45 60",
        "key 65 6", "key 13 0",       "close",          "close",
    };
    EXPECT_EQ(trace, expected);
}

TEST_F(sdl_session, a_nested_pump_delivers_what_its_outer_pump_had_not_reached_first) {
    on_key = [&](int16_t code) {
        if (code == '1') {
            push(sdl_key(SDL_KEYDOWN, SDLK_3, KMOD_NONE));
            pump();
            trace.push_back("end of 1");
        }
    };
    run([&] {
        push(sdl_key(SDL_KEYDOWN, SDLK_1, KMOD_NONE));
        push(sdl_key(SDL_KEYDOWN, SDLK_2, KMOD_NONE));
        pump();
    });
    const std::vector<std::string> expected{"key 49 0", "key 50 0", "key 51 0", "end of 1"};
    EXPECT_EQ(trace, expected);
}

TEST_F(sdl_session, once_covered_the_pointer_is_in_back_buffer_pixels) {
    // The window is made at the screen's size, so that covering changes no
    // size: a window manager's late report of a size the window had before
    // (Wine sends one under load) cannot stand between the cover and the
    // moves. The back buffer is half the screen each way, which tells the
    // covered mapping from the plain one.
    platform::window_style style;
    style.client_width = 1024;  // the display scripts/with-display.sh makes
    style.client_height = 768;
    run(
        [&] {
            w.show_window();
            w.cover_with_back_buffer(512, 384);
            EXPECT_TRUE(SDL_GetWindowFlags(w.sdl_window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
            const platform::pointer_mapping m = w.mapping();
            EXPECT_TRUE(m.covered);
            EXPECT_EQ(m.screen_width, 1024);
            EXPECT_EQ(m.screen_height, 768);
            push(sdl_motion(0, 512, 384));
            push(sdl_motion(0, 1023, 767));
            pump();
        },
        style);
    // The real pointer, over the window now, may add moves of its own
    // (entering the window gives one): ours must be there, in order.
    const std::vector<std::string> expected{"move 0 0 3840 2880", "move 0 0 7665 5745"};
    auto at = trace.begin();
    for (const std::string& line : expected) {
        at = std::find(at, trace.end(), line);
        ASSERT_NE(at, trace.end()) << line << " missing from " << ::testing::PrintToString(trace);
        ++at;
    }
}

TEST_F(sdl_session, a_pump_on_a_hidden_window_delivers_the_ticks_as_they_fall_due_until_an_event_comes) {
    // Return pressed from SDL's timer thread about four intervals on; the
    // window stays hidden (as made) the whole time.
    int ticks_before_key = -1;
    on_key = [&](int16_t) { ticks_before_key = ticks; };
    int pumps = 0;
    run([&] {
        const SDL_TimerID timer = SDL_AddTimer(
            620,
            [](uint32_t, void*) -> uint32_t {
                SDL_Event e = sdl_key(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE);
                SDL_PushEvent(&e);
                return 0;
            },
            nullptr);
        ASSERT_NE(timer, 0) << SDL_GetError();
        pump();  // no frames in between: nobody would see them
        ++pumps;
        SDL_RemoveTimer(timer);
    });
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(trace, std::vector<std::string>{"key 13 0"});
    // The ticks came inside that one pump, one by one as they fell due,
    // not merged into one at its end.
    EXPECT_GE(ticks_before_key, 2);
    EXPECT_FALSE(tick_outside_pump);
}

TEST_F(sdl_session, the_cursor_count_shows_and_hides_the_real_cursor) {
    run([&] {
        EXPECT_EQ(w.show_cursor(false), -1);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
        EXPECT_EQ(w.show_cursor(false), -2);
        EXPECT_EQ(w.show_cursor(true), -1);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
        EXPECT_EQ(w.show_cursor(true), 0);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    });
}

TEST_F(sdl_session, nothing_is_delivered_once_the_window_is_unloaded) {
    run([&] {
        push(sdl_key(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE));
        w.unload_window();
        EXPECT_EQ(w.window_handle(), 0u);
        EXPECT_EQ(w.sdl_window(), nullptr);
        SDL_Delay(200);
        pump();
    });
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(ticks, 0);
}

using test_support::temp_dir;

// The child runs: one prints the application directory, one starts the
// window (with no display to open it on, in the test below).
const bool children_registered = [] {
    if (test_support::child_case("app-path"))
        test_support::register_child("PrintsTheAppPath", [] {
            std::cout << "app path: " << sdl_windowing().app_path().string() << std::endl;
        });
    if (test_support::child_case("window"))
        test_support::register_child("StartsTheWindow", [] {
            sdl_windowing w;
            platform::window_events events;
            events.load = [&] { w.end_process(0); };
            std::exit(w.run(platform::window_style{}, events));
        });
    return true;
}();

// This program started as the child that prints its application directory,
// from another folder, by each of the names given; each answer must be the
// folder where the program really lies.
void expect_app_path_is_program_folder(const fs::path& program, const std::vector<fs::path>& ways,
                                       const fs::path& elsewhere) {
    for (const fs::path& way : ways) {
        SCOPED_TRACE(way.string());
        const test_support::program_run run = test_support::run_child("app-path", "PrintsTheAppPath", {}, elsewhere, way);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("app path: " + program.parent_path().string() + "\n"), std::string::npos)
            << run.output;
    }
}

TEST(sdl_app_path, is_where_the_program_lies_whatever_the_current_directory) {
    const fs::path program = fs::canonical(test_support::own_program());
    temp_dir tmp;
    ASSERT_FALSE(tmp.path().empty());
    expect_app_path_is_program_folder(program, {program}, tmp.path());
}

TEST(sdl_app_path, is_where_the_program_lies_whatever_the_symlink_to_it) {
    if (const auto why = test_support::why_no_symbolic_links()) GTEST_SKIP() << *why;
    const fs::path program = fs::canonical(test_support::own_program());
    temp_dir tmp;
    ASSERT_FALSE(tmp.path().empty());
    fs::create_directories(tmp.path() / "links" / "deeper");
    fs::create_directories(tmp.path() / "elsewhere");
    fs::create_symlink(program, tmp.path() / "links" / "probe");
    fs::create_symlink(tmp.path() / "links" / "probe", tmp.path() / "links" / "deeper" / "probe-again");
    expect_app_path_is_program_folder(
        program, {tmp.path() / "links" / "probe", tmp.path() / "links" / "deeper" / "probe-again"},
        tmp.path() / "elsewhere");
}

TEST(sdl_start, no_display_gives_one_clear_line_and_a_non_zero_status) {
    if (test_support::this_system() == test_support::test_system::windows)
        GTEST_SKIP() << "Windows always has its desktop: there is no display to be missing";
    const test_support::program_run run = test_support::run_child(
        "window", "StartsTheWindow", {"DISPLAY=:59999", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11"});
    EXPECT_EQ(run.status, 1) << run.output;
    // Past what GoogleTest prints as the child starts, the one line (a
    // sanitizer build may add its own summary after it).
    const std::size_t line = run.output.find("zarvo: ");
    ASSERT_NE(line, std::string::npos) << run.output;
    EXPECT_EQ(run.output.compare(line, 50, "zarvo: Unhandled error 5: cannot start SDL video: "), 0) << run.output;
    EXPECT_EQ(run.output.find("\nzarvo:", line), std::string::npos) << run.output;
}

}  // namespace

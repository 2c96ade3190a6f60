// The scripted window the game's tests stand on: delivery only inside
// pumps and in script order (nested pumps included), the virtual Timer1,
// the modal box, the unhandled-error report and the process's end.
#include "platform/headless/headless_windowing.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/event_trace.hpp"
#include "support/error.hpp"

namespace {

using platform::headless_windowing;
using hw = platform::headless_windowing;

// A window whose handlers write what they receive into a trace; the load
// event runs `body`.
class session : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: recorded has to come before the
    // references bound to it and before events, which is built from it.
    headless_windowing w;
    test_support::event_trace recorded;
    // A reference, not a copy: clearing trace or adding a line to it changes the very list the
    // handlers write to.
    std::vector<std::string>& trace = recorded.lines;
    // The tracing handlers look at the hooks when they run, so a test may set on_tick or on_key
    // after events has been built.
    std::function<void()>& on_tick = recorded.on_tick;
    std::function<void(int16_t)>& on_key = recorded.on_key;
    // A test can replace single handlers here, but must do so before calling run, which passes the
    // set to the window.
    platform::window_events events = recorded.events();

    session() { w.set_echo_reports(false); }

    // Installs body as the load event and gives back the process's exit status. The body does its
    // own pumping and normally finishes with end_process; if it returns instead, terminate is
    // delivered.
    int run(std::function<void()> body) {
        events.load = std::move(body);
        return w.run(platform::window_style{}, events);
    }
};

// Three pumps are set apart by two breaks, and the last one ends with the script. Positions are
// window pixels at 15 twips each, so 10, 20 is traced as 150 300.
TEST_F(session, pumps_deliver_in_script_order_up_to_each_break) {
    w.post({hw::key_down(65, platform::shift_shift), hw::mouse_down(platform::button_left, 0, 10, 20),
            hw::pump_break(), hw::mouse_move(3, platform::shift_ctrl, 11, 21), hw::pump_break(),
            hw::mouse_up(platform::button_right, 0, 12, 22), hw::close_request()});
    std::vector<std::vector<std::string>> per_pump;
    const int status = run([&] {
        per_pump.push_back(trace);  // before any pump: nothing has been delivered
        for (int i = 0; i < 3; ++i) {
            // Emptied before each pump so that every entry holds that pump's lines alone.
            trace.clear();
            w.pump_events();
            per_pump.push_back(trace);
        }
        w.end_process(0);
    });
    EXPECT_EQ(status, 0);
    const std::vector<std::vector<std::string>> expected{
        {},
        {"key 65 1", "down 1 0 150 300"},
        {"move 3 2 165 315"},
        {"up 2 0 180 330", "close"},
    };
    EXPECT_EQ(per_pump, expected);
    EXPECT_EQ(w.pump_count(), 3);
}

TEST_F(session, a_nested_pump_carries_on_with_the_items_after_its_own) {
    // The break after key 3 stops the nested pump and the outer one too: "frame" is traced before
    // key 4, which waits for the next pump from load.
    w.post({hw::key_down(1), hw::key_down(2), hw::key_down(3), hw::pump_break(), hw::key_down(4)});
    on_key = [&](int16_t code) {
        if (code == 1) {
            w.pump_events();  // delivers 2 and 3, the rest of this batch
            trace.push_back("end of 1");
        }
    };
    run([&] {
        w.pump_events();
        trace.push_back("frame");
        w.pump_events();
        w.end_process(0);
    });
    const std::vector<std::string> expected{"key 1 0", "key 2 0", "key 3 0", "end of 1", "frame", "key 4 0"};
    EXPECT_EQ(trace, expected);
}

// The two lists run in parallel: entry i of ticks_per_pump is what pump i must deliver after entry
// i of advances.
struct advance_case {
    const char* name;
    std::vector<int64_t> advances;  // one pump each
    std::vector<int64_t> ticks_per_pump;
    int64_t end_ms;
};

void PrintTo(const advance_case& c, std::ostream* os) { *os << c.name; }

class virtual_clock : public session, public ::testing::WithParamInterface<advance_case> {};

TEST_P(virtual_clock, each_interval_boundary_reached_gives_one_tick) {
    const advance_case& c = GetParam();
    // The break after each advance keeps the pumps in step with the table, one advance to a pump.
    for (int64_t ms : c.advances) w.post({hw::advance(ms), hw::pump_break()});
    std::vector<int64_t> ticks;
    run([&] {
        for (std::size_t i = 0; i < c.advances.size(); ++i) {
            // The window's counter runs on through the whole session, so the ticks of one pump are
            // the difference across it.
            const int64_t before = w.ticks_delivered();
            w.pump_events();
            ticks.push_back(w.ticks_delivered() - before);
        }
        w.end_process(0);
    });
    EXPECT_EQ(ticks, c.ticks_per_pump);
    EXPECT_EQ(w.now_ms(), c.end_ms);
    // Checks the counter against the ticks the handler really received.
    EXPECT_EQ(static_cast<int64_t>(std::count(trace.begin(), trace.end(), "tick")), w.ticks_delivered());
}

// The timer's interval is 150 ms. An advance of 451 passes 150, 300 and 450, giving three ticks.
// Four advances of 100 reach 100, 200, 300 and 400, so only the second and third pumps tick: time
// left over is carried, not lost. The names become part of the test names and so may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    advances, virtual_clock,
    ::testing::Values(advance_case{"short_of_the_first", {149}, {0}, 149},
                      advance_case{"exactly_the_first", {150}, {1}, 150},
                      advance_case{"one_short_then_over", {149, 1, 149, 1}, {0, 1, 0, 1}, 300},
                      advance_case{"several_at_once", {451}, {3}, 451},
                      advance_case{"zero", {0, 0}, {0, 0}, 0},
                      advance_case{"long_frames", {100, 100, 100, 100}, {0, 1, 1, 0}, 400}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(session, ticks_of_an_advance_keep_their_place_among_nested_pumps) {
    // The advance of 300 holds two ticks, at 150 and 300. The explicit tick counts as a tick but
    // does not move the clock, which therefore ends at 300 + 150 = 450 after four ticks.
    w.post({hw::advance(300), hw::key_down(7), hw::tick(), hw::pump_break(), hw::advance(150)});
    bool nested = false;
    on_tick = [&] {
        // Only the first tick pumps again; the later ones, delivered inside that pump or after it,
        // are just traced.
        if (!nested) {
            nested = true;
            w.pump_events();  // the second tick of the advance comes before the key
            trace.push_back("end of first tick");
        }
    };
    run([&] {
        w.pump_events();
        w.pump_events();
        w.end_process(0);
    });
    const std::vector<std::string> expected{"tick", "tick", "key 7 0", "tick", "end of first tick", "tick"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(w.now_ms(), 450);
    EXPECT_EQ(w.ticks_delivered(), 4);
}

TEST_F(session, mouse_pixels_map_to_twips_by_window_then_by_back_buffer) {
    w.set_screen_size(1280, 800);
    // The break holds the last three moves back until the back buffer covers the screen. The first
    // is mapped by the window: 424 * 15 = 6360 and 322 * 15 = 4830.
    w.post({hw::mouse_move(0, 0, 424, 322), hw::pump_break(),
            hw::mouse_move(0, 0, 640, 400),  // covered: the back buffer shows 1067 pixels wide from x 106
            hw::mouse_move(0, 0, 106, 0), hw::mouse_move_twips(0, 0, 7.5f, -1.0f)});
    run([&] {
        w.pump_events();
        w.cover_with_back_buffer(1024, 768);
        w.pump_events();
        w.end_process(0);
    });
    const std::vector<std::string> expected{"move 0 0 6360 4830", "move 0 0 7680 5760", "move 0 0 0 0",
                                            "move 0 0 7.5 -1"};
    EXPECT_EQ(trace, expected);
    ASSERT_EQ(w.covers().size(), 1u);
    EXPECT_EQ(w.covers()[0], (hw::cover_record{1024, 768}));
}

TEST_F(session, the_message_box_pumps_until_closed_and_later_items_wait) {
    // The break does not end the box, which goes on to the tick behind it and stops at close_box.
    // The last key is left for the pump after the box.
    w.post({hw::advance(150), hw::key_down(13), hw::pump_break(), hw::tick(), hw::close_box(), hw::key_down(27)});
    std::vector<std::string> after_box;
    run([&] {
        w.message_box("first\r\nsecond", "Zarvo");
        // A copy, since trace goes on growing with the next pump.
        after_box = trace;
        w.pump_events();
        w.end_process(0);
    });
    const std::vector<std::string> inside{"tick", "key 13 0", "tick"};
    EXPECT_EQ(after_box, inside);
    EXPECT_EQ(trace.back(), "key 27 0");
    ASSERT_EQ(w.message_boxes().size(), 1u);
    EXPECT_EQ(w.message_boxes()[0].title, "Zarvo");
    EXPECT_EQ(w.message_boxes()[0].text, "first\r\nsecond");
    // The flag tells a box the game opened from one that reports an unhandled error.
    EXPECT_FALSE(w.message_boxes()[0].report);
    EXPECT_FALSE(w.in_message_box());
}

// Nothing in this script closes the box, so it has to return by itself once the tick is delivered,
// or load would never go on.
TEST_F(session, a_message_box_closes_itself_when_the_script_is_spent) {
    w.post(hw::tick());
    run([&] {
        w.message_box("help", "Zarvo");
        trace.push_back("closed");
        w.end_process(0);
    });
    const std::vector<std::string> expected{"tick", "closed"};
    EXPECT_EQ(trace, expected);
}

TEST_F(session, on_pump_lets_a_test_post_at_a_chosen_pump) {
    // The hook is given the pump's index, counted from 0, and runs before that pump delivers: a
    // key posted at index 2 arrives in the same pump.
    w.on_pump([&](int64_t index) {
        if (index == 2) w.post(hw::key_down(27));
    });
    std::vector<int64_t> seen_at;
    // The count already includes the pump now running, so its index is one less.
    on_key = [&](int16_t) { seen_at.push_back(w.pump_count() - 1); };
    run([&] {
        for (int i = 0; i < 4; ++i) w.pump_events();
        w.end_process(0);
    });
    EXPECT_EQ(seen_at, std::vector<int64_t>{2});
}

TEST_F(session, nothing_is_delivered_once_the_window_is_unloaded) {
    w.post({hw::key_down(27), hw::tick()});
    run([&] {
        w.unload_window();
        w.pump_events();
        w.end_process(0);
    });
    EXPECT_TRUE(trace.empty());
    // Unloading does not empty the queue: both items are still there after a pump that delivered
    // nothing.
    EXPECT_EQ(w.pending_items(), 2u);
    EXPECT_EQ(w.window_handle(), 0u);
}

TEST_F(session, a_box_after_the_window_is_unloaded_is_recorded_and_takes_only_its_close) {
    // The first box is closed by the script, the second closes itself: the
    // key after the close is never delivered.
    w.post({hw::close_box(), hw::key_down(27)});
    // The first box takes close_box and stops there. The second finds only the key, which it can't
    // deliver to an unloaded window, so it closes and leaves one item pending.
    run([&] {
        w.unload_window();
        w.message_box("zarvo: cannot start: why", "Zarvo");
        w.message_box("again", "Zarvo");
        w.end_process(1);
    });
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(w.pending_items(), 1u);
    ASSERT_EQ(w.message_boxes().size(), 2u);
    EXPECT_EQ(w.message_boxes()[0].title, "Zarvo");
    EXPECT_EQ(w.message_boxes()[0].text, "zarvo: cannot start: why");
    EXPECT_FALSE(w.message_boxes()[0].report);
    EXPECT_EQ(w.exit_status(), 1);
}

// The unhandled-error report: one line on standard error (kept by the
// headless layer), a box with the same text, status 1, and nothing of the
// failing handler's caller runs on.
struct failure_case {
    const char* name;
    // Called from inside the key handler, so what it throws has to leave through the pump and the
    // load event.
    std::function<void()> fail;
    // The text as the box shows it; the line on standard error has "zarvo: " in front.
    std::string line;
};

void PrintTo(const failure_case& c, std::ostream* os) { *os << c.name; }

class error_report : public session, public ::testing::WithParamInterface<failure_case> {};

TEST_P(error_report, an_error_leaving_a_handler_ends_the_process_with_its_report) {
    const failure_case& c = GetParam();
    // The hook runs after the key has been traced, which is why the failing key is still in the
    // trace.
    on_key = [&](int16_t) { c.fail(); };
    w.post({hw::key_down(65), hw::key_down(66)});
    bool went_on = false;
    const int status = run([&] {
        w.pump_events();
        // Reached only if the pump returned normally after the failure.
        went_on = true;
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(w.exit_status(), 1);
    EXPECT_FALSE(went_on);
    EXPECT_EQ(w.report_lines(), std::vector<std::string>{"zarvo: " + c.line});
    ASSERT_EQ(w.message_boxes().size(), 1u);
    EXPECT_TRUE(w.message_boxes()[0].report);
    EXPECT_EQ(w.message_boxes()[0].text, c.line);
    EXPECT_EQ(w.message_boxes()[0].title, "Zarvo");
    EXPECT_EQ(trace, std::vector<std::string>{"key 65 0"});  // the second key never arrives
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "terminate"), 0);
}

// One case for each form of report: the game's own error adds its number, a standard exception
// gives only its text, and a thrown int has no text to show.
INSTANTIATE_TEST_SUITE_P(
    failures, error_report,
    ::testing::Values(
        failure_case{"game_error", [] { throw support::error(support::errc::subscript_out_of_range, "Subscript out of range"); },
                     "Unhandled error 9: Subscript out of range"},
        failure_case{"library_error", [] { throw std::runtime_error("bad thing"); }, "Unhandled error: bad thing"},
        failure_case{"unknown", [] { throw 42; }, "Unhandled error of unknown kind"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(session, an_error_in_a_nested_handler_is_reported_once_and_unwinds_every_level) {
    // A release that pumps between its steps; a tick inside it fails.
    bool release_went_on = false;
    // Takes the place of the tracing mouse_up, so the release itself leaves no line.
    events.mouse_up = [&](int16_t, int16_t, float, float) {
        w.pump_events();
        release_went_on = true;
    };
    on_tick = [] { throw support::error(support::errc::overflow, "Overflow"); };
    w.post({hw::mouse_up(1, 0, 0, 0), hw::tick(), hw::key_down(27)});
    const int status = run([&] { w.pump_events(); });
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(release_went_on);
    // The error passes through two pumps and the release handler, yet makes a single report.
    EXPECT_EQ(w.report_lines(), std::vector<std::string>{"zarvo: Unhandled error 6: Overflow"});
    EXPECT_EQ(w.message_boxes().size(), 1u);
    // The release and the tick were taken from the queue; the key behind them was not.
    EXPECT_EQ(w.pending_items(), 1u);
}

// The error is thrown before any pump, so the report can't depend on a handler being under way.
TEST_F(session, an_error_leaving_the_load_event_is_reported_too) {
    const int status = run([] { throw support::error(support::errc::file_not_found, "File not found"); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(w.report_lines(), std::vector<std::string>{"zarvo: Unhandled error 53: File not found"});
}

TEST_F(session, a_spent_script_ends_a_pumping_loop_with_a_report) {
    w.set_empty_pump_limit(50);
    // The first pump takes the key and its break, the second takes a break alone. That still
    // counts as finding an item, so the limit of 50 empty pumps starts with the third.
    w.post({hw::key_down(1), hw::pump_break(), hw::pump_break()});
    const int status = run([&] {
        // The loop has no exit of its own; only the error raised at the limit gets out of it.
        for (;;) w.pump_events();
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(w.report_lines(), std::vector<std::string>{"zarvo: Unhandled error 5: headless script ran out"});
    EXPECT_EQ(w.pump_count(), 2 + 50);  // two that found items, then the empty ones
}

TEST_F(session, close_box_with_no_box_open_is_a_script_error) {
    w.post(hw::close_box());
    EXPECT_EQ(run([&] { w.pump_events(); }), 1);
    ASSERT_EQ(w.report_lines().size(), 1u);
    // Looks for the phrase anywhere in the line, so the prefix and error number around it are not
    // fixed here.
    EXPECT_NE(w.report_lines()[0].find("close_box with no message box open"), std::string::npos);
}

TEST_F(session, end_process_returns_its_status_to_runs_caller_and_no_handler_runs_after) {
    // end_process does not come back to the handler or to the pump that called it: the tick stays
    // undelivered and load does not go on.
    on_key = [&](int16_t) { w.end_process(3); };
    w.post({hw::key_down(27), hw::tick()});
    bool went_on = false;
    EXPECT_EQ(run([&] {
                  w.pump_events();
                  went_on = true;
              }),
              3);
    EXPECT_FALSE(went_on);
    EXPECT_EQ(trace, std::vector<std::string>{"key 27 0"});
    // Ending on purpose is not an error, even with a status other than 0.
    EXPECT_TRUE(w.report_lines().empty());
}

// Returning from load ends the run with status 0 and delivers terminate, which ending through
// end_process does not.
TEST_F(session, a_load_event_that_returns_lets_the_window_object_go) {
    EXPECT_EQ(run([] {}), 0);
    EXPECT_EQ(trace, std::vector<std::string>{"terminate"});
}

TEST_F(session, the_layer_logs_its_calls_in_order) {
    w.post(hw::close_box());
    run([&] {
        w.message_box("help", "Zarvo");
        w.show_cursor(true);
        w.show_window();
        w.cover_with_back_buffer(1024, 768);
        w.unload_window();
        w.show_cursor(true);
        w.end_process(0);
    });
    // The window is created before load runs, so it heads the log. The number after show_cursor is
    // the count after the call, 1 and then 2, though both calls pass true.
    const std::vector<std::string> expected{"create_window Zarvo 425x323", "message_box Zarvo", "show_cursor 1",
                                            "show_window", "cover 1024x768", "unload_window", "show_cursor 2",
                                            "end_process 0"};
    EXPECT_EQ(w.log(), expected);
    // Here the arguments are kept, not the counts.
    EXPECT_EQ(w.cursor_calls(), (std::vector<bool>{true, true}));
}

TEST(headless_cursor, the_cursor_shows_while_its_count_is_zero_or_more) {
    struct cursor_case {
        std::vector<bool> calls;
        int count;
        bool visible;
    };
    // The count starts at 0; each true adds one and each false takes one away. Hiding twice and
    // showing once leaves -1, still hidden.
    const std::vector<cursor_case> cases{
        {{true}, 1, true},          {{false}, -1, false},         {{false, true}, 0, true},
        {{false, false, true}, -1, false}, {{true, false, false}, -1, false}, {{}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.calls));
        headless_windowing w;
        int answered = 0;
        for (bool show : c.calls) answered = w.show_cursor(show);
        // With no calls there is no answer to compare, only the starting state checked below.
        if (!c.calls.empty()) {
            EXPECT_EQ(answered, c.count);
        }
        EXPECT_EQ(w.cursor_count(), c.count);
        EXPECT_EQ(w.cursor_visible(), c.visible);
    }
}

}  // namespace

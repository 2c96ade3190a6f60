// Fingers on a touch screen as the mouse events they stand for: one
// finger turns, two orbit, a tap and then a slide chooses with no button
// held; and SDL's touch events in those terms.
#include "platform/touch_gestures.hpp"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/event.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/sdl_touch.hpp"
#include "platform/windowing.hpp"
#include "sdl_events.hpp"

namespace {

using platform::event;
using platform::event_kind;
using platform::finger_change;
using platform::finger_event;
using platform::touch_gestures;

// A step of a script: a finger's change, or the end of a report (flush).
struct step {
    // 'f' uses this field alone, so the defaults below fill in the rest. In play() a letter that
    // is not 'd', 'm' or 'f' counts as a finger going up.
    char what;  // 'd' down, 'm' move, 'u' up, 'f' flush
    int64_t finger = 0;
    int x = 0;
    int y = 0;
    uint32_t ms = 0;
};

step d(int64_t f, int x, int y, uint32_t ms = 0) { return {'d', f, x, y, ms}; }
// A move has no time of its own and is sent with 0, even after a landing at 400 ms. The expected
// mouse events therefore rest on the times of landing and lifting alone.
step m(int64_t f, int x, int y) { return {'m', f, x, y, 0}; }
step u(int64_t f, int x, int y, uint32_t ms = 0) { return {'u', f, x, y, ms}; }
const step flush{'f'};

// The mouse events, one word each: D (down), M (move), U (up), the button
// value, @x,y.
std::string words(const std::vector<event>& events) {
    std::string out;
    for (const event& e : events) {
        if (!out.empty()) out += ' ';
        out += e.kind == event_kind::mouse_down   ? 'D'
               : e.kind == event_kind::mouse_move ? 'M'
               : e.kind == event_kind::mouse_up   ? 'U'
                                                  : '?';
        // The casts cut off a fraction, so the words compare whole pixels. A left press at (100,
        // 100) reads "D1@100,100", and a move with no button held reads "M0@216,200".
        out += std::to_string(e.code) + '@' + std::to_string(static_cast<int>(e.x)) + ',' +
               std::to_string(static_cast<int>(e.y));
        // No expected string contains this mark, so an event with twips or a shift state set fails
        // its case even when its kind, button and place are right.
        if (e.twips || e.shift != 0) out += "(!)";
    }
    return out;
}

// Plays a script on a fresh touch_gestures, so no tap or held finger carries over from another
// script. Nothing is flushed at the end: a mid-point move still held back then is missing from the
// result, so a script that ends on an orbit's moves needs its own flush step.
std::vector<event> play(const std::vector<step>& script) {
    touch_gestures touch;
    std::vector<event> out;
    for (const step& s : script) {
        if (s.what == 'f') {
            touch.flush(out);
            continue;
        }
        const finger_change change = s.what == 'd'   ? finger_change::down
                                     : s.what == 'm' ? finger_change::move
                                                     : finger_change::up;
        touch.take({change, s.finger, s.x, s.y, s.ms}, out);
    }
    return out;
}

// N moves with BUTTON from (x, y), each (dx, dy) further on, as words.
std::string steps(int button, int x, int y, int dx, int dy, int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) {
        // Counting from 1 leaves out the starting point, which the press already names. The
        // leading space lets the result follow the press directly: steps(1, 100, 100, 0, 8, 2) is
        // " M1@100,108 M1@100,116".
        out += " M" + std::to_string(button) + '@' + std::to_string(x + i * dx) + ',' + std::to_string(y + i * dy);
    }
    return out;
}

struct gesture_case {
    const char* name;
    std::vector<step> script;
    std::string mouse;
};

// How far a finger may stray on either axis and still count as not moved. From (50, 50), a move to
// (65, 35) is 15 on both axes and makes nothing; (50, 66) is 16 down and starts the turn.
constexpr int slop = touch_gestures::slop;
// The finger's travel for one mouse move. What is left over stays owed: after landing at y 100, a
// finger at 131 has made moves to 108, 116 and 124, and the one to 132 comes when it gets there.
constexpr int step_px = touch_gestures::step_distance;

// The diagonal case shows how the axes share the steps. After moves to x 108 and 116, the finger
// is at (140, 90), 24 across and 10 up from the last step. Two steps across leave 8 and 10, so the
// next goes up to (132, 92), and the last goes across to (140, 92). The 2 pixels left over make no
// move, but the release is at the finger's own place.
TEST(touch_gestures, each_gesture_makes_the_mouse_events_it_stands_for) {
    // The scripts and their expected words hold plain numbers. If either distance changes, this
    // stops the build with the reason, where otherwise many strings would merely fail to match.
    static_assert(slop == 15 && step_px == 8, "the scripts below are written for these distances");
    // For an orbit, work with the mid-point: fingers at (104, 100) and (200, 120) press at (152,
    // 110), and moving them to x 110 and 210 takes it to 160, one step. The window for a slide
    // runs from the tap's lifting to the next landing and includes its last millisecond: lifted at
    // 100, a landing at 100 + tap_then_slide_ms chooses, and one at 101 + tap_then_slide_ms turns.
    const std::vector<gesture_case> cases{
        {"one finger dragging holds the left button from where it landed, a move a step; lifting it releases",
         {d(1, 100, 100), m(1, 100, 110), m(1, 100, 124), m(1, 100, 131), m(1, 100, 132), u(1, 100, 133)},
         "D1@100,100" + steps(1, 100, 100, 0, 8, 4) + " U1@100,133"},
        {"a diagonal finger steps along the axis it has further to go, in turn",
         {d(1, 100, 100), m(1, 118, 100), m(1, 140, 90), u(1, 140, 90)},
         "D1@100,100" + steps(1, 100, 100, 8, 0, 4) + " M1@132,92 M1@140,92 U1@140,90"},
        {"a finger going up and wobbling sideways steps up only",
         {d(1, 100, 100), m(1, 103, 80), m(1, 97, 70), m(1, 103, 60), m(1, 97, 40), m(1, 100, 20)},
         "D1@100,100" + steps(1, 100, 100, 0, -8, 10)},
        {"a finger within the slop has not moved; one pixel beyond it has",
         {d(1, 50, 50), m(1, 65, 35), m(1, 35, 65), m(1, 50, 66), u(1, 50, 66)},
         "D1@50,50" + steps(1, 50, 50, 0, 8, 2) + " U1@50,66"},
        {"a tap alone makes nothing", {d(1, 10, 10, 0), u(1, 10, 10, 90)}, ""},
        {"a finger held still and lifted makes nothing", {d(1, 10, 10, 0), m(1, 14, 6), u(1, 14, 6, 5000)}, ""},
        {"a tap, then a slide soon after: the pointer is put there, then one move with no button beyond the slop",
         {d(1, 10, 10, 0), u(1, 10, 10, 60), d(2, 200, 200, 400), m(2, 205, 200), m(2, 210, 200), m(2, 216, 200),
          m(2, 240, 200), m(2, 240, 260), u(2, 240, 260, 900)},
         "D1@200,200 U1@200,200 M0@216,200"},
        {"a tap that drifts within the slop is still a tap: the slide after it chooses",
         {d(1, 10, 10, 0), m(1, 20, 16), m(1, 25, 0), u(1, 25, 0, 120), d(2, 200, 200, 300), m(2, 200, 230)},
         "D1@200,200 U1@200,200 M0@200,230"},
        {"the slide may start as late as the window allows",
         {d(1, 10, 10, 0), u(1, 10, 10, 100), d(2, 200, 200, 100 + touch_gestures::tap_then_slide_ms),
          m(2, 216, 200)},
         "D1@200,200 U1@200,200 M0@216,200"},
        {"a finger landing later than that turns",
         {d(1, 10, 10, 0), u(1, 10, 10, 100), d(2, 200, 200, 101 + touch_gestures::tap_then_slide_ms),
          m(2, 201, 200), m(2, 240, 200), u(2, 240, 200)},
         "D1@200,200" + steps(1, 200, 200, 8, 0, 5) + " U1@240,200"},
        {"one tap serves one slide: the stroke after it turns",
         {d(1, 10, 10, 0), u(1, 10, 10, 10), d(1, 20, 20, 20), m(1, 20, 80), u(1, 20, 80, 30), d(1, 30, 30, 40),
          m(1, 30, 70), u(1, 30, 70, 50)},
         "D1@20,20 U1@20,20 M0@20,80 D1@30,30" + steps(1, 30, 30, 0, 8, 5) + " U1@30,70"},
        {"a slide that stays within the slop chooses nothing, and its lifting is no tap",
         {d(1, 10, 10, 0), u(1, 10, 10, 10), d(2, 100, 100, 20), m(2, 110, 105), u(2, 110, 105, 30),
          d(1, 100, 100, 40), m(1, 100, 140)},
         "D1@100,100 U1@100,100 D1@100,100" + steps(1, 100, 100, 0, 8, 5)},
        {"a sliding finger never holds a button, whatever lands beside it",
         {d(1, 10, 10, 0), u(1, 10, 10, 10), d(1, 100, 100, 20), d(2, 300, 100, 30), m(2, 340, 100), m(1, 100, 160),
          flush, u(1, 100, 160), m(2, 360, 100), u(2, 360, 100)},
         "D1@100,100 U1@100,100 M0@100,160"},
        {"a second finger before the first has moved: the right button at their mid-point, a move a step of it",
         {d(1, 100, 100), m(1, 104, 100), d(2, 200, 120), m(1, 110, 100), m(2, 210, 120), flush, m(2, 242, 120),
          flush, u(2, 242, 124)},
         "D2@152,110" + steps(2, 152, 110, 8, 0, 3) + " U2@176,112"},
        {"fingers that move without moving the mid-point make no move",
         {d(1, 0, 0), d(2, 100, 0), m(1, -20, 0), m(2, 120, 0), flush, u(1, -20, 0)}, "D2@50,0 U2@50,0"},
        {"a mid-point move held back goes before what the fingers do next",
         {d(1, 0, 0), d(2, 100, 0), m(1, 20, 0), u(2, 100, 0)}, "D2@50,0 M2@58,0 U2@60,0"},
        {"once an orbit's finger lifts, the other turns nothing until all are up",
         {d(1, 0, 0), d(2, 100, 0), u(1, 0, 0), m(2, 200, 0), m(2, 300, 0), d(3, 50, 50), m(3, 90, 50), flush,
          u(2, 300, 0), u(3, 90, 50), d(1, 10, 10), m(1, 50, 10)},
         "D2@50,0 U2@50,0 D1@10,10" + steps(1, 10, 10, 8, 0, 5)},
        {"a second finger during a turn is ignored, and so is its lifting",
         {d(1, 100, 100), m(1, 100, 130), d(2, 300, 100), m(2, 300, 160), m(1, 100, 150), flush, u(2, 300, 160),
          m(1, 100, 180), u(1, 100, 180)},
         "D1@100,100" + steps(1, 100, 100, 0, 8, 10) + " U1@100,180"},
        {"an orbit's end is no tap: the next finger turns",
         {d(1, 0, 0, 0), d(2, 100, 0, 5), u(1, 0, 0, 10), u(2, 100, 0, 15), d(1, 10, 10, 20), m(1, 50, 10)},
         "D2@50,0 U2@50,0 D1@10,10" + steps(1, 10, 10, 8, 0, 5)},
        {"a finger that did not land, lifted or moved, makes nothing", {m(7, 10, 10), u(7, 10, 10)}, ""},
        {"a finger landing twice counts once",
         {d(1, 0, 0), d(1, 0, 0), m(1, 0, 40), u(1, 0, 40)}, "D1@0,0" + steps(1, 0, 0, 0, 8, 5) + " U1@0,40"},
    };
    for (const gesture_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the whole string also catches extra events, missing ones and a changed order.
        EXPECT_EQ(words(play(c.script)), c.mouse);
    }
}

// How many of EVENTS are moves with BUTTON.
int moves_with(const std::vector<event>& events, int16_t button) {
    int n = 0;
    // The conditional takes in both comparisons, so an event adds 1 if it is a move and has this
    // button. Button 0 counts the moves made with none held.
    for (const event& e : events) n += e.kind == event_kind::mouse_move && e.code == button ? 1 : 0;
    return n;
}

// A way of LENGTH pixels from (x, y) along (ux, uy) in N reports of the
// screen, each a finger's move to where it has got to by then.
std::vector<step> way(int64_t finger, int x, int y, int ux, int uy, int length, int n) {
    std::vector<step> out;
    // Multiplying before dividing spreads the rounding and makes the last report land exactly at
    // the full length: 37 pixels in 5 reports go to 7, 14, 22, 29 and 37.
    for (int i = 1; i <= n; ++i) out.push_back(m(finger, x + ux * length * i / n, y + uy * length * i / n));
    return out;
}

// Joins two scripts. The first is taken by value, so the caller's own stays as it was and calls
// can be nested.
std::vector<step> then(std::vector<step> a, const std::vector<step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The same way of the finger makes the same mouse, whether the screen
// reports it in one move or in a move a pixel: a turn and an orbit a step
// for every step_distance, a slide after a tap one move.
TEST(touch_gestures, the_finger_s_distance_decides_not_how_often_it_is_reported) {
    // Even the shortest way is longer than the slop; within it, neither a turn nor a slide would
    // make a move.
    for (const int length : {20, 37, 60, 100}) {
        for (const int n : {1, 2, 5, 10, 16, 60}) {
            // More reports than pixels would repeat places, so a move a pixel is the finest split
            // tried.
            if (n > length) continue;
            SCOPED_TRACE("a way of " + std::to_string(length) + " pixels in " + std::to_string(n) + " moves");
            for (const auto& [ux, uy] : {std::pair{1, 0}, std::pair{0, -1}, std::pair{-1, 0}}) {
                const auto turn = play(then({d(1, 400, 300)}, way(1, 400, 300, ux, uy, length, n)));
                // The slop is not taken off the distance: 20 pixels make 2 moves and 37 make 4,
                // counted from where the finger landed.
                EXPECT_EQ(moves_with(turn, platform::button_left), length / step_px);
                // The second finger stays put. The flush brings out a mid-point move that may
                // still be held back after the last report; without it the count could fall one
                // short. For 100 pixels the mid-point goes 50, which is 6 steps.
                const auto orbit = play(then(then({d(1, 300, 300), d(2, 500, 300)}, way(1, 300, 300, ux, uy, length, n)),
                                             {flush}));
                // The mid-point goes half the way of one finger.
                EXPECT_EQ(moves_with(orbit, platform::button_right), length / 2 / step_px);
                // The tap lifts at 50 ms and the next finger lands at 100 ms, soon enough for its
                // stroke to be a slide.
                const auto slide = play(then({d(1, 10, 10, 0), u(1, 10, 10, 50), d(2, 400, 300, 100)},
                                             way(2, 400, 300, ux, uy, length, n)));
                EXPECT_EQ(moves_with(slide, 0), 1);
            }
        }
    }
}

// Whatever the fingers do, the mouse events make a sequence a mouse could
// make: one button at a time, moves carry the button held (or none), each
// press is released, and when every finger is up nothing is held. And a
// stroke that slides after a tap (it begins with a press and release in
// one change of a finger) never presses a button again: choosing never
// turns.
TEST(touch_gestures, any_fingers_make_a_mouse_that_could_be) {
    // The fixed seed gives the same strokes in every run, so a failure can be repeated. Plain
    // remainders are used below because the standard distributions may give different numbers with
    // another library.
    std::mt19937 random(24);
    for (int run = 0; run < 2000; ++run) {
        touch_gestures touch;
        // The test's own record of which fingers are down, kept so that a finger lands only when
        // up, and moves or lifts only when down.
        std::vector<bool> down(3, false);
        std::vector<event> out;
        uint32_t ms = 0;
        // The button the mouse would be holding after the events checked so far, 0 for none.
        int16_t held = 0;
        bool choosing = false;
        std::string trace;
        // Checks and then empties what one change of a finger produced. It must run after every
        // change: if events piled up, a press and release from two changes could pass for the pair
        // that begins a slide.
        const auto check = [&] {
            if (out.size() >= 2 && out[0].kind == event_kind::mouse_down && out[1].kind == event_kind::mouse_up) {
                choosing = true;
                trace += ' ' + words({out[0], out[1]});
                // The pair is taken out before the loop, which would otherwise fail the slide's
                // own opening press now that choosing is set.
                out.erase(out.begin(), out.begin() + 2);
            }
            for (const event& e : out) {
                trace += ' ' + words({e});
                ASSERT_FALSE(choosing && e.kind == event_kind::mouse_down) << "a slide after a tap pressed:" << trace;
                if (e.kind == event_kind::mouse_down) {
                    ASSERT_EQ(held, 0) << "a second button pressed:" << trace;
                    ASSERT_TRUE(e.code == platform::button_left || e.code == platform::button_right) << trace;
                    held = e.code;
                } else if (e.kind == event_kind::mouse_up) {
                    ASSERT_EQ(e.code, held) << "a release of a button not held:" << trace;
                    held = 0;
                } else {
                    ASSERT_EQ(e.kind, event_kind::mouse_move) << trace;
                    // With nothing held this asks for button 0, so it covers the moves of a slide
                    // as well as those of a turn or an orbit.
                    ASSERT_EQ(e.code, held) << "a move that says another button than the one held:" << trace;
                }
            }
            out.clear();
        };
        for (int i = 0; i < 40; ++i) {
            const int f = static_cast<int>(random() % 3);
            // Time never runs back; it goes on by 0 to 599 ms a step.
            ms += static_cast<uint32_t>(random() % 600);
            const int x = static_cast<int>(random() % 400), y = static_cast<int>(random() % 300);
            // 3 ends a report. For a finger that is up, 0 and 1 land it and 2 does nothing; for
            // one that is down, 0 lifts it and 1 and 2 move it.
            const unsigned what = random() % 4;
            if (what == 3) {
                touch.flush(out);
            } else if (!down[f] && what != 2) {
                touch.take({finger_change::down, f, x, y, ms}, out);
                down[f] = true;
            } else if (down[f] && what == 0) {
                touch.take({finger_change::up, f, x, y, ms}, out);
                down[f] = false;
            } else if (down[f]) {
                touch.take({finger_change::move, f, x, y, ms}, out);
            }
            check();
            // A failed ASSERT inside the lambda leaves just the lambda, so the test has to stop
            // itself here.
            if (HasFatalFailure()) return;
            if (down == std::vector<bool>(3, false)) {
                ASSERT_EQ(held, 0) << "all fingers up, a button still held:" << trace;
                // Cleared after check(), so that the events of the stroke's last lifting are still
                // judged as part of the slide.
                choosing = false;
            }
        }
    }
}

// --- SDL's side --------------------------------------------------------------

SDL_Event sdl_finger(uint32_t type, SDL_FingerID finger, float x, float y, uint32_t ms) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    // SDL gives a finger's place as a fraction of the window, 0 to 1, not in pixels.
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.timestamp = ms;
    return e;
}

TEST(sdl_touch, a_finger_on_a_touch_screen_in_window_pixels) {
    using platform::sdl::finger_of;
    // The kind of device is passed in beside the event, so no touch screen is needed to run this.
    // Half of 844 is 422, and a quarter of 390 is 97.5.
    const auto down = finger_of(sdl_finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f, 1234), SDL_TOUCH_DEVICE_DIRECT, 844, 390);
    // An ASSERT, because the lines below read the value and must not run without one.
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->change, finger_change::down);
    EXPECT_EQ(down->finger, 7);
    EXPECT_EQ(down->x, 422);
    EXPECT_EQ(down->y, 97);  // 97.5: the pixel it falls in
    EXPECT_EQ(down->ms, 1234u);
    EXPECT_EQ(finger_of(sdl_finger(SDL_FINGERMOTION, 7, 0.0f, 0.999f, 0), SDL_TOUCH_DEVICE_DIRECT, 844, 390)->change,
              finger_change::move);
    EXPECT_EQ(finger_of(sdl_finger(SDL_FINGERUP, 7, 1.0f, 0.0f, 0), SDL_TOUCH_DEVICE_DIRECT, 844, 390)->change,
              finger_change::up);
    // A touchpad's fingers move the mouse's own pointer; other events are
    // no finger's.
    EXPECT_EQ(finger_of(sdl_finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, 0), SDL_TOUCH_DEVICE_INDIRECT_RELATIVE, 844, 390),
              std::nullopt);
    EXPECT_EQ(finger_of(sdl_finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, 0), SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE, 844, 390),
              std::nullopt);
    // The device is a touch screen here, so it is the event's type that rules it out.
    EXPECT_EQ(finger_of(test_support::sdl_motion(0, 1, 1), SDL_TOUCH_DEVICE_DIRECT, 844, 390), std::nullopt);
}

TEST(sdl_touch, the_mouse_sdl_makes_of_a_finger_is_left_to_the_fingers) {
    using platform::sdl::translate;
    // The same three events are translated twice with nothing but their source changed, so the
    // different result can come from nowhere else.
    SDL_Event motion = test_support::sdl_motion(SDL_BUTTON_LMASK, 5, 6);
    SDL_Event press = test_support::sdl_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6);
    SDL_Event release = test_support::sdl_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6);
    // A real mouse beside the touch screen goes on as ever.
    EXPECT_TRUE(translate(motion, 0).has_value());
    EXPECT_TRUE(translate(press, 0).has_value());
    EXPECT_TRUE(translate(release, 0).has_value());
    // SDL puts this id on the mouse events it makes from touches. If they were let through, a
    // finger would act twice, once as itself and once as a mouse.
    motion.motion.which = SDL_TOUCH_MOUSEID;
    press.button.which = SDL_TOUCH_MOUSEID;
    release.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_EQ(translate(motion, 0), std::nullopt);
    EXPECT_EQ(translate(press, 0), std::nullopt);
    EXPECT_EQ(translate(release, 0), std::nullopt);
}

}  // namespace

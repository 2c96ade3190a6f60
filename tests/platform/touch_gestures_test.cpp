// Fingers on a touch screen as the mouse events they stand for: one
// finger turns, two orbit, a tap and then a slide chooses with no button
// held; and SDL's touch events in those terms.
#include "platform/touch_gestures.hpp"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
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
    char what;  // 'd' down, 'm' move, 'u' up, 'f' flush
    int64_t finger = 0;
    int x = 0;
    int y = 0;
    uint32_t ms = 0;
};

step d(int64_t f, int x, int y, uint32_t ms = 0) { return {'d', f, x, y, ms}; }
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
        out += std::to_string(e.code) + '@' + std::to_string(static_cast<int>(e.x)) + ',' +
               std::to_string(static_cast<int>(e.y));
        if (e.twips || e.shift != 0) out += "(!)";
    }
    return out;
}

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

struct gesture_case {
    const char* name;
    std::vector<step> script;
    const char* mouse;
};

TEST(touch_gestures, each_gesture_makes_the_mouse_events_it_stands_for) {
    const std::vector<gesture_case> cases{
        {"one finger dragging holds the left button from where it landed; lifting it releases",
         {d(1, 100, 100), m(1, 105, 100), m(1, 120, 100), m(1, 140, 90), u(1, 140, 90)},
         "D1@100,100 M1@120,100 M1@140,90 U1@140,90"},
        {"a finger within the slop has not moved; one pixel beyond it has",
         {d(1, 50, 50), m(1, 58, 42), m(1, 42, 58), m(1, 50, 59), u(1, 50, 59)},
         "D1@50,50 M1@50,59 U1@50,59"},
        {"a tap alone makes nothing", {d(1, 10, 10, 0), u(1, 10, 10, 90)}, ""},
        {"a finger held still and lifted makes nothing", {d(1, 10, 10, 0), m(1, 14, 6), u(1, 14, 6, 5000)}, ""},
        {"a tap, then a slide soon after: the pointer is put there, then moves with no button",
         {d(1, 10, 10, 0), u(1, 10, 10, 60), d(2, 200, 200, 400), m(2, 240, 200), m(2, 240, 260), u(2, 240, 260, 900)},
         "D1@200,200 U1@200,200 M0@240,200 M0@240,260"},
        {"the slide may start as late as the window allows",
         {d(1, 10, 10, 0), u(1, 10, 10, 100), d(2, 200, 200, 100 + touch_gestures::tap_then_slide_ms), m(2, 201, 200)},
         "D1@200,200 U1@200,200 M0@201,200"},
        {"a finger landing later than that turns",
         {d(1, 10, 10, 0), u(1, 10, 10, 100), d(2, 200, 200, 101 + touch_gestures::tap_then_slide_ms),
          m(2, 201, 200), m(2, 230, 200), u(2, 230, 200)},
         "D1@200,200 M1@230,200 U1@230,200"},
        {"one tap serves one slide: the stroke after it turns",
         {d(1, 10, 10, 0), u(1, 10, 10, 10), d(1, 20, 20, 20), m(1, 20, 80), u(1, 20, 80, 30), d(1, 30, 30, 40),
          m(1, 30, 60), u(1, 30, 60, 50)},
         "D1@20,20 U1@20,20 M0@20,80 D1@30,30 M1@30,60 U1@30,60"},
        {"a sliding finger never holds a button, whatever lands beside it",
         {d(1, 10, 10, 0), u(1, 10, 10, 10), d(1, 100, 100, 20), d(2, 300, 100, 30), m(2, 340, 100), m(1, 100, 160),
          flush, u(1, 100, 160), m(2, 360, 100), u(2, 360, 100)},
         "D1@100,100 U1@100,100 M0@100,160"},
        {"a second finger before the first has moved: the right button at their mid-point",
         {d(1, 100, 100), m(1, 104, 100), d(2, 200, 120), m(1, 110, 100), m(2, 210, 120), flush, m(2, 230, 120),
          flush, u(2, 230, 124)},
         "D2@152,110 M2@160,110 M2@170,110 U2@170,112"},
        {"both fingers of an orbit moving in one report make one move",
         {d(1, 0, 0), d(2, 100, 0), m(1, 10, 0), m(2, 110, 0), flush, m(1, 20, 0), m(2, 120, 0), flush, u(1, 20, 0)},
         "D2@50,0 M2@60,0 M2@70,0 U2@70,0"},
        {"a mid-point move held back goes before what the fingers do next",
         {d(1, 0, 0), d(2, 100, 0), m(1, 10, 0), u(2, 100, 0)}, "D2@50,0 M2@55,0 U2@55,0"},
        {"fingers that move without moving the mid-point make no move",
         {d(1, 0, 0), d(2, 100, 0), m(1, 10, 0), m(2, 90, 0), flush, u(1, 10, 0)}, "D2@50,0 U2@50,0"},
        {"once an orbit's finger lifts, the other turns nothing until all are up",
         {d(1, 0, 0), d(2, 100, 0), u(1, 0, 0), m(2, 200, 0), m(2, 300, 0), d(3, 50, 50), m(3, 90, 50), flush,
          u(2, 300, 0), u(3, 90, 50), d(1, 10, 10), m(1, 40, 10)},
         "D2@50,0 U2@50,0 D1@10,10 M1@40,10"},
        {"a second finger during a turn is ignored, and so is its lifting",
         {d(1, 100, 100), m(1, 100, 130), d(2, 300, 100), m(2, 300, 160), m(1, 100, 150), flush, u(2, 300, 160),
          m(1, 100, 170), u(1, 100, 170)},
         "D1@100,100 M1@100,130 M1@100,150 M1@100,170 U1@100,170"},
        {"an orbit's end is no tap: the next finger turns",
         {d(1, 0, 0, 0), d(2, 100, 0, 5), u(1, 0, 0, 10), u(2, 100, 0, 15), d(1, 10, 10, 20), m(1, 40, 10)},
         "D2@50,0 U2@50,0 D1@10,10 M1@40,10"},
        {"a finger that did not land, lifted or moved, makes nothing", {m(7, 10, 10), u(7, 10, 10)}, ""},
        {"a finger landing twice counts once",
         {d(1, 0, 0), d(1, 0, 0), m(1, 0, 30), u(1, 0, 30)}, "D1@0,0 M1@0,30 U1@0,30"},
    };
    for (const gesture_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(words(play(c.script)), c.mouse);
    }
}

// Whatever the fingers do, the mouse events make a sequence a mouse could
// make: one button at a time, moves carry the button held (or none), each
// press is released, and when every finger is up nothing is held. And a
// stroke that slides after a tap (it begins with a press and release in
// one change of a finger) never presses a button again: choosing never
// turns.
TEST(touch_gestures, any_fingers_make_a_mouse_that_could_be) {
    std::mt19937 random(24);
    for (int run = 0; run < 2000; ++run) {
        touch_gestures touch;
        std::vector<bool> down(3, false);
        std::vector<event> out;
        uint32_t ms = 0;
        int16_t held = 0;
        bool choosing = false;
        std::string trace;
        const auto check = [&] {
            if (out.size() >= 2 && out[0].kind == event_kind::mouse_down && out[1].kind == event_kind::mouse_up) {
                choosing = true;
                trace += ' ' + words({out[0], out[1]});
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
                    ASSERT_EQ(e.code, held) << "a move that says another button than the one held:" << trace;
                }
            }
            out.clear();
        };
        for (int i = 0; i < 40; ++i) {
            const int f = static_cast<int>(random() % 3);
            ms += static_cast<uint32_t>(random() % 600);
            const int x = static_cast<int>(random() % 400), y = static_cast<int>(random() % 300);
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
            if (HasFatalFailure()) return;
            if (down == std::vector<bool>(3, false)) {
                ASSERT_EQ(held, 0) << "all fingers up, a button still held:" << trace;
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
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.timestamp = ms;
    return e;
}

TEST(sdl_touch, a_finger_on_a_touch_screen_in_window_pixels) {
    using platform::sdl::finger_of;
    const auto down = finger_of(sdl_finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f, 1234), SDL_TOUCH_DEVICE_DIRECT, 844, 390);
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
    EXPECT_EQ(finger_of(test_support::sdl_motion(0, 1, 1), SDL_TOUCH_DEVICE_DIRECT, 844, 390), std::nullopt);
}

TEST(sdl_touch, the_mouse_sdl_makes_of_a_finger_is_left_to_the_fingers) {
    using platform::sdl::translate;
    SDL_Event motion = test_support::sdl_motion(SDL_BUTTON_LMASK, 5, 6);
    SDL_Event press = test_support::sdl_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6);
    SDL_Event release = test_support::sdl_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6);
    // A real mouse beside the touch screen goes on as ever.
    EXPECT_TRUE(translate(motion, 0).has_value());
    EXPECT_TRUE(translate(press, 0).has_value());
    EXPECT_TRUE(translate(release, 0).has_value());
    motion.motion.which = SDL_TOUCH_MOUSEID;
    press.button.which = SDL_TOUCH_MOUSEID;
    release.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_EQ(translate(motion, 0), std::nullopt);
    EXPECT_EQ(translate(press, 0), std::nullopt);
    EXPECT_EQ(translate(release, 0), std::nullopt);
}

}  // namespace

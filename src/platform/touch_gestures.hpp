// Fingers on a touch screen turned into the mouse events the game already
// handles, so that every control a mouse has is there by touch, and none
// that a mouse lacks:
//
//   one finger dragging     the left button held: turns the chosen slice,
//                           and lifting it is the release (the snap);
//   two fingers dragging    the right button held, the pointer at their
//                           mid-point: turns the camera round the cube;
//   a tap, then a slide     one move with no button held, which chooses
//                           the slice (across: 0 and 3 in turn, up or
//                           down: 6).
//
// The moves made follow the finger's distance, not the rate at which the
// screen reports it: the game takes a step of a turn or an orbit for each
// move event, so a turn or an orbit gets one move for every step_distance
// the finger (an orbit: the fingers' mid-point) travels, along the axis it
// has gone further along; and a slide makes its one move once it has gone
// beyond the slop, so that it chooses once however many reports it comes in.
//
// A finger that lands waits: it becomes a turn only once it has moved
// beyond the slop on its own, and a second finger landing before that
// makes the stroke an orbit. A finger lifted without having gone beyond it
// is a tap; the next finger to land soon after it slides with no button
// held, as the mouse moves between presses. Nothing a stroke does changes
// once decided: extra fingers are ignored, and once its own fingers lift,
// the others must lift too before a new stroke starts. So a slide that
// chooses never holds the left button, and a turn never becomes anything
// else midway.
//
// Positions are window pixels, as the mouse's are: in the browser those
// are CSS pixels, whatever the screen's devicePixelRatio, so that the
// distances below are the same length on every phone. The events made are
// the window's event records (platform/event.hpp).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/event.hpp"

namespace platform {

enum class finger_change : uint8_t { down, move, up };

struct finger_event {
    finger_change change = finger_change::move;
    int64_t finger = 0;  // which finger: the same number from down to up
    int x = 0;           // window pixels
    int y = 0;
    uint32_t ms = 0;     // when it happened, in milliseconds
};

class touch_gestures {
public:
    // How far a finger may stray and still be a tap, in window pixels
    // along either axis: beyond it a lone finger turns and a slide
    // chooses. A finger held still drifts a few pixels, more on a phone
    // held in one hand; 15 is the slop Chromium's own gestures allow a tap
    // on a touch screen, a little above Android's 8 dp.
    static constexpr int slop = 15;
    // How far the finger travels for one step of a turn or an orbit, in
    // window pixels. A quarter turn (10 steps) is a swipe of 80: about
    // 13 mm on a phone (some 160 CSS pixels to the inch), two thirds of the
    // cube's face held sideways, all of it held upright, so that the slice
    // goes about as far as the finger and a quarter turn fits in the
    // picture from anywhere near its middle, either way up. An orbit's 5
    // degree step makes a quarter of the way round 144.
    static constexpr int step_distance = 8;
    // How long after a tap the next finger to land slides with no button.
    static constexpr uint32_t tap_then_slide_ms = 750;

    // Appends to OUT the mouse events this change of a finger stands for.
    // The two fingers of an orbit often move in one report of the screen,
    // which arrives as one change a finger: their mid-point's move is held
    // back until flush() or the next change of another kind, so that it
    // makes one move event, not two.
    void take(const finger_event& f, std::vector<event>& out);
    // Hands on a mid-point move held back.
    void flush(std::vector<event>& out);

private:
    enum class stroke : uint8_t {
        none,      // no finger down
        waiting,   // one finger down, not yet moved beyond the slop
        turning,   // the left button held
        orbiting,  // the right button held
        choosing,  // after a tap: the slide's one move with no button to come
        spent,     // the stroke has ended; fingers still down are ignored
    };
    struct spot {
        int64_t finger = 0;
        int x = 0;
        int y = 0;
    };

    void lift(const finger_event& f, std::vector<event>& out);
    // Moves the pointer toward (x, y) by whole steps, one move with BUTTON
    // a step, along the axis on which the way left is longer.
    void step_toward(int x, int y, int16_t button, std::vector<event>& out);
    // Whether (x, y) lies beyond the slop from where the stroke's finger landed.
    bool beyond_slop(int x, int y) const;
    int mid_x() const { return (first_.x + second_.x) / 2; }
    int mid_y() const { return (first_.y + second_.y) / 2; }

    stroke stroke_ = stroke::none;
    std::vector<int64_t> down_;  // every finger down, tracked or not
    spot first_;                 // the stroke's finger
    spot second_;                // an orbit's second finger
    int start_x_ = 0;            // where the first finger landed
    int start_y_ = 0;
    int sent_x_ = 0;             // the pointer as last handed on (on a turn or an orbit
                                 // it lags the finger by less than a step)
    int sent_y_ = 0;
    bool mid_moved_ = false;     // an orbit's mid-point move held back
    bool tapped_ = false;        // a tap ended the last stroke
    uint32_t tap_ms_ = 0;        // when its finger lifted
};

}  // namespace platform

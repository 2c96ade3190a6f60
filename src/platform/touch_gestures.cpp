/*
 * Turns finger changes into mouse events. take follows one stroke at a time, from the first finger
 * landing to the last one lifting: one finger sliding drags with the left button, two drag with
 * the right button at the point between them, and a slide soon after a tap moves with no button
 * held. The moves of a two-finger stroke are held back until flush, which take calls before it
 * handles other changes and its caller calls when a batch of events ends.
 */
#include "platform/touch_gestures.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/event.hpp"
#include "platform/windowing.hpp"

namespace platform {
namespace {

constexpr int16_t no_button = 0;
constexpr int16_t no_shift = 0;

event mouse(event_kind kind, int16_t button, int x, int y) { return pointer_event(kind, button, no_shift, x, y); }

}  // namespace

void touch_gestures::flush(std::vector<event>& out) {
    if (!mid_moved_) return;
    mid_moved_ = false;
    if (stroke_ == stroke::orbiting) step_toward(mid_x(), mid_y(), button_right, out);
}

// Each move goes one step along the axis with the longer way left, x on a tie, until less than a
// step is left on both. The rest waits for the next call, since sent_x_ and sent_y_ hold the last
// place sent, not the finger's. With a step of 10, going from 0,0 to 25,12 sends 10,0 then 20,0
// then 20,10.
void touch_gestures::step_toward(int x, int y, int16_t button, std::vector<event>& out) {
    for (;;) {
        const int dx = x - sent_x_;
        const int dy = y - sent_y_;
        if (std::max(std::abs(dx), std::abs(dy)) < step_distance) return;
        if (std::abs(dx) >= std::abs(dy)) {
            sent_x_ += dx > 0 ? step_distance : -step_distance;
        } else {
            sent_y_ += dy > 0 ? step_distance : -step_distance;
        }
        out.push_back(mouse(event_kind::mouse_move, button, sent_x_, sent_y_));
    }
}

bool touch_gestures::beyond_slop(int x, int y) const {
    return std::abs(x - start_x_) > slop || std::abs(y - start_y_) > slop;
}

void touch_gestures::take(const finger_event& f, std::vector<event>& out) {
    // first_ and second_ keep their ids after a stroke, so an id counts only together with the
    // state of the stroke.
    const bool tracked = (f.finger == first_.finger && stroke_ != stroke::none) ||
                         (f.finger == second_.finger && stroke_ == stroke::orbiting);
    const bool orbit_move = f.change == finger_change::move && stroke_ == stroke::orbiting && tracked;
    if (!orbit_move) flush(out);

    switch (f.change) {
        case finger_change::down: {
            if (std::find(down_.begin(), down_.end(), f.finger) != down_.end()) return;  // landed twice
            // A finger that takes no part is listed too, since the stroke is over only when the
            // list is empty.
            down_.push_back(f.finger);
            if (stroke_ == stroke::none) {
                first_ = {f.finger, f.x, f.y};
                start_x_ = f.x;
                start_y_ = f.y;
                // Soon after a tap: the pointer is put where the finger is
                // (a press and release there, which turn nothing), and the
                // slide moves it with no button held.
                if (tapped_ && f.ms - tap_ms_ <= tap_then_slide_ms) {
                    stroke_ = stroke::choosing;
                    out.push_back(mouse(event_kind::mouse_down, button_left, f.x, f.y));
                    out.push_back(mouse(event_kind::mouse_up, button_left, f.x, f.y));
                    sent_x_ = f.x;
                    sent_y_ = f.y;
                } else {
                    stroke_ = stroke::waiting;
                }
                tapped_ = false;
            } else if (stroke_ == stroke::waiting) {
                // No left press has been sent while waiting, so none has to be released before the
                // right one. Once a turn has begun, a second finger no longer gets here.
                stroke_ = stroke::orbiting;
                second_ = {f.finger, f.x, f.y};
                sent_x_ = mid_x();
                sent_y_ = mid_y();
                out.push_back(mouse(event_kind::mouse_down, button_right, sent_x_, sent_y_));
            }
            return;
        }
        case finger_change::move: {
            if (!tracked) return;
            spot& s = f.finger == first_.finger ? first_ : second_;
            s.x = f.x;
            s.y = f.y;
            switch (stroke_) {
                case stroke::waiting:
                    // Beyond the slop a turn starts where the finger landed,
                    // with the steps of the way it has come since.
                    if (!beyond_slop(f.x, f.y)) return;
                    stroke_ = stroke::turning;
                    out.push_back(mouse(event_kind::mouse_down, button_left, start_x_, start_y_));
                    sent_x_ = start_x_;
                    sent_y_ = start_y_;
                    step_toward(f.x, f.y, button_left, out);
                    return;
                case stroke::turning:
                    step_toward(f.x, f.y, button_left, out);
                    return;
                case stroke::choosing:
                    // The whole slide in one move: the game chooses once,
                    // by the way it went.
                    if (!beyond_slop(f.x, f.y)) return;
                    out.push_back(mouse(event_kind::mouse_move, no_button, f.x, f.y));
                    stroke_ = stroke::spent;
                    return;
                case stroke::orbiting:
                    // The two fingers' moves come as separate events, so the point between them is
                    // left to flush, when both spots may have been brought up to date.
                    mid_moved_ = true;
                    return;
                case stroke::none:
                case stroke::spent:
                    return;
            }
            return;
        }
        case finger_change::up:
            lift(f, out);
            return;
    }
}

void touch_gestures::lift(const finger_event& f, std::vector<event>& out) {
    const auto at = std::find(down_.begin(), down_.end(), f.finger);
    if (at == down_.end()) return;
    down_.erase(at);
    const bool first = f.finger == first_.finger;
    switch (stroke_) {
        case stroke::waiting:
            // Lifted where it landed: a tap, which turns nothing.
            tapped_ = true;
            tap_ms_ = f.ms;
            stroke_ = stroke::spent;
            break;
        case stroke::turning:
            if (!first) break;
            out.push_back(mouse(event_kind::mouse_up, button_left, f.x, f.y));
            stroke_ = stroke::spent;
            break;
        case stroke::orbiting:
            if (!first && f.finger != second_.finger) break;
            (first ? first_ : second_) = {f.finger, f.x, f.y};
            // The flush in take has already sent the steps held back, so the release comes after
            // them.
            out.push_back(mouse(event_kind::mouse_up, button_right, mid_x(), mid_y()));
            stroke_ = stroke::spent;
            break;
        case stroke::choosing:
            // Lifted within the slop: nothing chosen, and no tap either.
            if (first) stroke_ = stroke::spent;
            break;
        case stroke::none:
        case stroke::spent:
            break;
    }
    // A spent stroke stays spent while a finger is still down, so the one left after a two-finger
    // drag starts nothing new.
    if (down_.empty()) stroke_ = stroke::none;
}

}  // namespace platform

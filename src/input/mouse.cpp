// The mouse module's entry points: the window's three mouse handlers with
// the holding back of events during a release, and track_mouse.
#include "input/mouse.hpp"

#include <cmath>
#include <cstdint>
#include <deque>

#include "input/mouse_blocks.hpp"
#include "support/lasting.hpp"

namespace mouse {

support::lasting<module_state> state;

namespace {

std::deque<mouse_event>& held_events = state.value.held_events;

void run(const mouse_event& e) {
    switch (e.kind) {
    case mouse_event_kind::down:
        last_mouse_x = e.x;
        last_mouse_y = e.y;
        break;
    case mouse_event_kind::move:
        track_mouse(e.button, e.x, e.y);
        break;
    case mouse_event_kind::up:
        finish_turn();
        break;
    }
}

// Runs the held events in arrival order. A held release may snap again and
// hold further events; they join the end of the queue.
void deliver_held() {
    while (!blocks::snap_in_progress && !held_events.empty()) {
        const mouse_event e = held_events.front();
        held_events.pop_front();
        run(e);
    }
}

// While a snap is turning the slice, nothing may touch the selection or the
// turn state, so the event waits; otherwise it runs now, after any that
// were waiting before it.
void handle(const mouse_event& e) {
    if (blocks::snap_in_progress) {
        held_events.push_back(e);
        return;
    }
    deliver_held();
    run(e);
    deliver_held();
}

}  // namespace

void mouse_down_event(int16_t button, int16_t /*shift*/, float x, float y) {
    handle({mouse_event_kind::down, button, x, y});
}

void mouse_move_event(int16_t button, int16_t /*shift*/, float x, float y) {
    handle({mouse_event_kind::move, button, x, y});
}

void mouse_up_event(int16_t button, int16_t /*shift*/, float x, float y) {
    handle({mouse_event_kind::up, button, x, y});
}

void track_mouse(const int16_t& button, const float& x, const float& y) {
    const float dx = last_mouse_x - x;
    const float dy = last_mouse_y - y;
    // Equality on the whole button value: a second button held with the
    // first runs none of the blocks.
    if (button == 2) blocks::orbit_camera(x, y, dx, dy);
    if (button == 0) blocks::choose_slice_axis(dx, dy);
    if (button == 1) blocks::drag_step(x, y, dx, dy);
    last_mouse_x = x;
    last_mouse_y = y;
}

void reset_module_state() { state.value = {}; }

}  // namespace mouse

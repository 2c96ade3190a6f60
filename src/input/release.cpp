// Resolving a partial turn when a mouse button is released: under five
// steps the slice turns back to rest, from five on it turns on to the full
// quarter turn, which is committed.
#include "input/mouse.hpp"

#include <cstdint>

#include "input/mouse_blocks.hpp"
#include "model/flash_rotate.hpp"
#include "platform/windowing.hpp"

namespace mouse {
namespace {

// One step of the selected slice by factor s on its own axis. Slices 6..8
// let pending window events (the flash timer above all) through after each
// step; mouse events among them are held back by the window's handlers.
void snap_step(int16_t s) {
    using flash_rotate::selected_slice;
    const int16_t one = 1;
    if (selected_slice > 5) {
        flash_rotate::rotate_slice_step(one, one, s);
        platform::host().pump_events();
    } else if (selected_slice < 3) {
        flash_rotate::rotate_slice_step(s, one, one);
    } else {
        flash_rotate::rotate_slice_step(one, s, one);
    }
}

// Marks the snap for its whole length, also when a step raises.
class snap_guard {
public:
    snap_guard() : outer_(blocks::snap_in_progress) { blocks::snap_in_progress = true; }
    ~snap_guard() { blocks::snap_in_progress = outer_; }
    snap_guard(const snap_guard&) = delete;
    snap_guard& operator=(const snap_guard&) = delete;

private:
    bool outer_;
};

}  // namespace

void finish_turn() {
    using flash_rotate::turn_direction;
    using flash_rotate::turn_steps;
    const snap_guard guard;
    const int16_t n = turn_steps;
    if (n < 5) {
        for (int16_t i = 0; i < n; ++i) snap_step(static_cast<int16_t>(-turn_direction));
        turn_direction = 0;
        turn_steps = 0;
    } else {
        for (int16_t i = n; i <= 9; ++i) snap_step(turn_direction);
        const int16_t direction = turn_direction;
        flash_rotate::commit_quarter_turn(direction);
        turn_steps = 0;
        turn_direction = 0;
    }
}

}  // namespace mouse

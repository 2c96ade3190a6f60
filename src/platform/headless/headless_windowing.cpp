/*
 * Plays a queue of scripted items into the window's handlers on a virtual clock and keeps records
 * of what the game asks of the window. The factories build items, and pump_once() takes them off
 * the front; pump_events() and an open message box both call it, so nested pumps share one queue,
 * one clock and one count of ended batches. run() stores the style and handlers before run_load(),
 * since delivery reads them from the members, and leaves the queue alone, so a script may be
 * posted beforehand.
 */
#include "platform/headless/headless_windowing.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/event.hpp"
#include "platform/pointer_mapping.hpp"
#include "platform/program_folder.hpp"
#include "support/error.hpp"

namespace platform {
namespace {

using item = headless_windowing::item;
using step = headless_windowing::step;

item event_item(const event& e) { return item{e}; }

// The event part keeps its default kind, close_request, but is not delivered: pump_once() looks at
// `what` first.
item step_item(step what) {
    item it;
    it.what = what;
    return it;
}

[[noreturn]] void script_error(const std::string& what) {
    throw support::error(support::errc::invalid_argument, "headless script: " + what);
}

}  // namespace

item headless_windowing::key_down(int16_t code, int16_t shift) { return event_item(key_down_event(code, shift)); }

item headless_windowing::mouse_down(int16_t button, int16_t shift, int x, int y) {
    return event_item(pointer_event(event_kind::mouse_down, button, shift, x, y));
}
item headless_windowing::mouse_move(int16_t button, int16_t shift, int x, int y) {
    return event_item(pointer_event(event_kind::mouse_move, button, shift, x, y));
}
item headless_windowing::mouse_up(int16_t button, int16_t shift, int x, int y) {
    return event_item(pointer_event(event_kind::mouse_up, button, shift, x, y));
}
item headless_windowing::mouse_down_twips(int16_t button, int16_t shift, float x, float y) {
    return event_item(twips_event(event_kind::mouse_down, button, shift, x, y));
}
item headless_windowing::mouse_move_twips(int16_t button, int16_t shift, float x, float y) {
    return event_item(twips_event(event_kind::mouse_move, button, shift, x, y));
}
item headless_windowing::mouse_up_twips(int16_t button, int16_t shift, float x, float y) {
    return event_item(twips_event(event_kind::mouse_up, button, shift, x, y));
}
item headless_windowing::tick() { return event_item(timer1_event()); }
item headless_windowing::advance(int64_t ms) {
    // A negative time would turn the clock back in pump_once(). Zero is allowed: the item is
    // consumed without a tick.
    if (ms < 0) script_error("advance by a negative time");
    item it = step_item(step::advance);
    it.ms = ms;
    return it;
}
item headless_windowing::close_box() { return step_item(step::close_box); }
item headless_windowing::pump_break() { return step_item(step::pump_break); }
item headless_windowing::close_request() { return event_item(close_request_event()); }

headless_windowing::headless_windowing() : app_path_(program_folder()) {}

int headless_windowing::run(const window_style& style, const window_events& events) {
    style_ = style;
    events_ = events;
    window_exists_ = true;
    covered_ = false;
    now_ms_ = 0;
    exit_status_.reset();
    log_.push_back("create_window " + style.caption + " " + std::to_string(style.client_width) + "x" +
                   std::to_string(style.client_height));
    const int status = run_load(events);
    window_exists_ = false;  // the window object goes with run()
    exit_status_ = status;
    return status;
}

void headless_windowing::show_window() {
    ++show_window_calls_;
    log_.push_back("show_window");
}

void headless_windowing::unload_window() {
    window_exists_ = false;
    unloaded_ = true;
    log_.push_back("unload_window");
}

uint32_t headless_windowing::window_handle() const { return window_exists_ ? 1u : 0u; }

void headless_windowing::set_screen_size(int width, int height) {
    if (width <= 0 || height <= 0) script_error("screen size must be positive");
    screen_width_ = width;
    screen_height_ = height;
}

void headless_windowing::cover_with_back_buffer(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw support::error(support::errc::invalid_argument, "back buffer size must be positive");
    }
    covered_ = true;
    back_width_ = width;
    back_height_ = height;
    covers_.push_back({width, height});
    log_.push_back("cover " + std::to_string(width) + "x" + std::to_string(height));
}

// Built afresh from the current members, so pixels queued before the back buffer covers the screen
// still go through the letterbox if they are delivered afterwards.
pointer_mapping headless_windowing::mapping() const {
    return {covered_, screen_width_, screen_height_, back_width_, back_height_};
}

int headless_windowing::show_cursor(bool show) {
    cursor_calls_.push_back(show);
    const int count = windowing_base::show_cursor(show);
    log_.push_back("show_cursor " + std::to_string(count));
    return count;
}

void headless_windowing::end_process(int status) {
    // Recorded before the base call, which does not return.
    exit_status_ = status;
    log_.push_back("end_process " + std::to_string(status));
    windowing_base::end_process(status);
}

void headless_windowing::message_box(const std::string& text, const std::string& title) {
    message_boxes_.push_back({title, text, false});
    log_.push_back("message_box " + title);
    // Modal: the box pumps the script until a close_box closes it, or until
    // nothing more can happen (the script is spent), when it closes itself.
    open_boxes_.push_back(false);
    // Drops this box's flag even when a handler throws out of the pump.
    struct pop_box {
        std::vector<bool>& boxes;
        ~pop_box() { boxes.pop_back(); }
    } closing{open_boxes_};
    // Boxes opened by handlers push and pop their flags above this one, so depth - 1 stays this
    // box's index.
    const std::size_t depth = open_boxes_.size();
    while (!open_boxes_[depth - 1]) {
        if (!pump_once()) break;
    }
}

void headless_windowing::show_report(const std::string& text, const std::string& title) {
    // Only recorded, not modal: no pump runs, so the script is left as it is.
    message_boxes_.push_back({title, text, true});
    log_.push_back("report_box " + title);
}

void headless_windowing::write_report_line(const std::string& line) {
    report_lines_.push_back(line);
    if (echo_reports_) std::cerr << line << std::endl;
}

void headless_windowing::pump_events() {
    if (pump_once()) {
        empty_pumps_ = 0;
        return;
    }
    // Rounds of an open message box call pump_once() directly and so leave this count alone. Once
    // the window is gone, a pump counts as empty even if items are waiting.
    if (++empty_pumps_ >= empty_pump_limit_) {
        empty_pumps_ = 0;
        throw support::error(support::errc::invalid_argument, "headless script ran out");
    }
}

bool headless_windowing::pump_once() {
    // The index is taken before the hook runs, so a pump nested in the hook gets the next one.
    // Items the hook posts can be delivered by this same pump.
    const int64_t index = pump_count_++;
    if (on_pump_) on_pump_(index);
    // No window, no events: the script waits (the game ends right after
    // unloading its window). A box shown after that is still the player's
    // to close: a close_box at the front closes it.
    if (!window_exists_) {
        if (open_boxes_.empty() || script_.empty() || script_.front().what != step::close_box) return false;
        script_.pop_front();
        open_boxes_.back() = true;
        ++batches_ended_;
        return true;
    }
    // A batch ends at the first break after its start, whichever pump
    // consumes it: when a nested pump takes the break, the items after it
    // are for later pumps, not for the rest of this one.
    const int64_t batch = batches_ended_;
    bool consumed = false;
    while (!script_.empty() && batches_ended_ == batch) {
        consumed = true;
        // A reference, because an advance is shortened in place. It must not be used once the item
        // is popped or a handler has run, since a nested pump may pop it.
        item& front = script_.front();
        if (front.what == step::advance) {
            // One boundary at a time; what is left of the advance stays at
            // the front for whichever pump comes next, nested or not.
            const int64_t interval = style_.timer1_interval_ms;
            // The first boundary strictly after now, so none ticks twice. With an interval of 100
            // and the clock at 250, an advance of 120 reaches 300, ticks with 70 left, then stops
            // at 370. An interval of zero or less puts the boundary out of reach.
            const int64_t boundary = interval > 0 ? (now_ms_ / interval + 1) * interval : INT64_MAX;
            if (front.ms >= boundary - now_ms_) {
                front.ms -= boundary - now_ms_;
                now_ms_ = boundary;
                // The clock and the queue are settled before the tick, because its handler may
                // read the time or pump again.
                if (front.ms == 0) script_.pop_front();
                deliver_event(timer1_event());
            } else {
                now_ms_ += front.ms;
                script_.pop_front();
            }
            continue;
        }
        // Copied, because popping destroys the item that front refers to.
        const item it = front;
        script_.pop_front();
        if (it.what == step::pump_break) {
            ++batches_ended_;
            break;
        }
        if (it.what == step::close_box) {
            if (open_boxes_.empty()) script_error("close_box with no message box open");
            open_boxes_.back() = true;
            ++batches_ended_;
            break;
        }
        deliver_event(it);
    }
    return consumed;
}

void headless_windowing::deliver_event(const event& e) {
    // Counts ticks from the clock and from tick items alike, before the handler runs.
    if (e.kind == event_kind::timer1) ++ticks_delivered_;
    dispatch(e, events_);
}

}  // namespace platform

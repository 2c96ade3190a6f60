// The windowing layer without a screen: a scripted session on a virtual
// clock, for tests, benchmarks and soak runs that stand the whole game up.
//
// A script is a queue of items. An item is one of the window's events, the
// same record the SDL layer makes of SDL's (platform/event.hpp), delivered
// through the same dispatch; or a step of the script itself: advance the
// clock, close the box, end the batch. Each pump (pump_events(), or one
// round of an open message box) first calls the on_pump hook, then
// delivers items from the front of the queue, in order, until a pump_break
// or a close_box is consumed, or the queue runs dry. An item is taken off
// the queue before its handler runs, so a pump nested inside a handler
// carries on with the items after it: arrival order holds however handlers
// nest. A break that a nested pump consumes ends the outer pump's batch as
// well.
//
// Once the window is unloaded nothing is delivered: the script waits. A
// message box shown then takes a close_box at the front of the script, and
// otherwise closes itself at once.
//
// Timer1 runs on the virtual clock from the window's creation (time 0): an
// advance(ms) item moves the clock on and delivers one tick for each
// interval boundary it reaches, one by one, in order with the other items
// (a tick's nested pump sees the rest of the advance first). A tick item
// delivers one tick without moving the clock.
//
// Mouse items give window pixels, mapped to twips exactly as the SDL layer
// maps real pointer positions (pointer_mapping.hpp): 15 twips per window
// pixel until the device covers the screen, then through the letterbox of
// the back buffer on the headless screen (1024x768 unless set). The *_twips
// items hand the handler their coordinates as they stand.
//
// Example: two ticks while the help box is open, then the box is closed;
// from pump 2000 on (past the geometry loader's pumps) a move, a frame
// later Esc.
//
//     using hw = platform::headless_windowing;
//     hw w;
//     w.set_app_path(data_dir);
//     w.post({hw::advance(300), hw::close_box()});
//     w.on_pump([&](int64_t pump) {
//         if (pump == 2000) {
//             w.post({hw::mouse_move(0, 0, 200, 100),    // no button, window pixels
//                     hw::pump_break(),                  // the rest waits for the next pump
//                     hw::key_down(platform::key_escape)});
//         }
//     });
//     int status = w.run(style, events);  // end_process's status (1 after an unhandled error)
//     w.message_boxes(), w.report_lines(), w.cursor_calls(), w.log(), w.now_ms() ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/event.hpp"
#include "platform/pointer_mapping.hpp"
#include "platform/windowing.hpp"

namespace platform {

class headless_windowing : public windowing_base {
public:
    // What kind of event an item carries (hw::item_kind::mouse_move, ...).
    using item_kind = event_kind;

    // What an item does to the script: deliver its event, or one of the
    // script's own steps.
    enum class step {
        deliver,
        advance,     // move the virtual clock on by `ms`
        close_box,   // close the innermost message box; ends the batch
        pump_break,  // end the batch: the rest waits for the next pump
    };

    // One script item: the window's event record (its kind, code, shift
    // and position are the event's) and the step it makes.
    struct item : event {
        step what = step::deliver;
        int64_t ms = 0;  // advance
    };

    // Script items.
    static item key_down(int16_t code, int16_t shift = 0);
    static item mouse_down(int16_t button, int16_t shift, int x, int y);
    static item mouse_move(int16_t button, int16_t shift, int x, int y);
    static item mouse_up(int16_t button, int16_t shift, int x, int y);
    static item mouse_down_twips(int16_t button, int16_t shift, float x, float y);
    static item mouse_move_twips(int16_t button, int16_t shift, float x, float y);
    static item mouse_up_twips(int16_t button, int16_t shift, float x, float y);
    static item tick();
    static item advance(int64_t ms);
    static item close_box();
    static item pump_break();
    static item close_request();

    struct message_box_record {
        std::string title;
        std::string text;
        bool report = false;  // the unhandled-error report's box
    };

    struct cover_record {
        int width;
        int height;
        bool operator==(const cover_record&) const = default;
    };

    headless_windowing();

    // The windowing layer.
    int run(const window_style& style, const window_events& events) override;
    void show_window() override;
    void unload_window() override;
    uint32_t window_handle() const override;
    void message_box(const std::string& text, const std::string& title) override;
    void pump_events() override;
    std::filesystem::path app_path() const override { return app_path_; }
    void cover_with_back_buffer(int width, int height) override;

    // Scripting. post() may be called at any time, from a handler too.
    void post(const item& it) { script_.push_back(it); }
    void post(std::initializer_list<item> items) { script_.insert(script_.end(), items); }
    // Called at the start of every pump with its index (0, 1, ...).
    void on_pump(std::function<void(int64_t pump_index)> hook) { on_pump_ = std::move(hook); }

    // Settings.
    void set_app_path(std::filesystem::path p) { app_path_ = std::move(p); }
    void set_screen_size(int width, int height);
    // After this many pump_events() calls in a row that find the script
    // empty, the pump raises "headless script ran out" (an unhandled error,
    // status 1), so a session whose script is spent can never hang.
    void set_empty_pump_limit(int64_t pumps) { empty_pump_limit_ = pumps; }
    // Whether report lines also go to standard error (they are always kept).
    void set_echo_reports(bool echo) { echo_reports_ = echo; }

    // What the session did.
    const std::vector<message_box_record>& message_boxes() const { return message_boxes_; }
    const std::vector<std::string>& report_lines() const { return report_lines_; }
    const std::vector<bool>& cursor_calls() const { return cursor_calls_; }  // true: show
    bool cursor_visible() const { return cursor_visible_; }
    int show_window_calls() const { return show_window_calls_; }
    bool window_unloaded() const { return unloaded_; }
    const std::vector<cover_record>& covers() const { return covers_; }
    int64_t pump_count() const { return pump_count_; }
    int64_t ticks_delivered() const { return ticks_delivered_; }
    int64_t now_ms() const { return now_ms_; }
    std::optional<int> exit_status() const { return exit_status_; }
    bool in_message_box() const { return !open_boxes_.empty(); }
    std::size_t pending_items() const { return script_.size(); }
    // The layer's calls in order, one short line each ("message_box Zarvo",
    // "show_cursor 0", "show_window", "cover 1024x768", "unload_window", ...).
    const std::vector<std::string>& log() const { return log_; }

    // The pointer mapping in force (what a mouse item's pixels become).
    pointer_mapping mapping() const override;

    int show_cursor(bool show) override;
    [[noreturn]] void end_process(int status) override;

protected:
    void apply_cursor_visible(bool visible) override { cursor_visible_ = visible; }
    void show_report(const std::string& text, const std::string& title) override;
    void write_report_line(const std::string& line) override;

private:
    // One pump: the hook, then items until a break, a box closing or the
    // end of the script. Answers whether it consumed any item.
    bool pump_once();
    // Delivers one event through the shared dispatch, counting the ticks.
    void deliver_event(const event& e);

    window_style style_;
    window_events events_;
    std::deque<item> script_;
    std::function<void(int64_t)> on_pump_;

    std::filesystem::path app_path_;
    int screen_width_ = 1024;
    int screen_height_ = 768;
    int64_t empty_pump_limit_ = 1'000'000;
    bool echo_reports_ = true;

    bool window_exists_ = false;
    bool unloaded_ = false;
    bool covered_ = false;
    int back_width_ = 0;
    int back_height_ = 0;
    bool cursor_visible_ = true;
    // Close flags of the open message boxes, innermost last.
    std::vector<bool> open_boxes_;

    int64_t now_ms_ = 0;
    int64_t pump_count_ = 0;
    int64_t empty_pumps_ = 0;
    int64_t batches_ended_ = 0;  // pump_break and close_box items consumed
    int64_t ticks_delivered_ = 0;
    int show_window_calls_ = 0;
    std::optional<int> exit_status_;
    std::vector<message_box_record> message_boxes_;
    std::vector<std::string> report_lines_;
    std::vector<bool> cursor_calls_;
    std::vector<cover_record> covers_;
    std::vector<std::string> log_;
};

}  // namespace platform

// The windowing layer the game runs on: one main window with its events,
// the Timer1 tick, a modal message box, event pumping, the application
// directory, the cursor display counter and ending the process. The SDL2
// implementation (sdl/) drives a real window; the headless one (headless/)
// runs a scripted session for tests and benchmarks.
//
// Event handlers run only inside pump_events() (and inside the modal
// message box), in arrival order; they may nest.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/event.hpp"
#include "platform/pointer_mapping.hpp"

namespace platform {

// Button values of mouse events: summed for what is held.
inline constexpr int16_t button_left = 1;
inline constexpr int16_t button_right = 2;
inline constexpr int16_t button_middle = 4;

// Shift-state bits of key and mouse events.
inline constexpr int16_t shift_shift = 1;
inline constexpr int16_t shift_ctrl = 2;
inline constexpr int16_t shift_alt = 4;

// Key codes of key-down events (virtual-key numbering).
inline constexpr int16_t key_escape = 27;
inline constexpr int16_t key_return = 13;

// What the main window looks like before the device covers the screen.
struct window_style {
    std::string caption = "Zarvo";
    int client_width = 425;   // pixels
    int client_height = 323;  // pixels
    int timer1_interval_ms = 150;
};

// The main window's handlers, installed by the game before run().
struct window_events {
    std::function<void()> load;
    std::function<void(int16_t key_code, int16_t shift)> key_down;
    // The keys key_down acts on. Where the window shares the keyboard (the
    // browser's page) only these reach the game; the others stay the
    // browser's. Everywhere else every key is delivered.
    std::vector<int16_t> keys_read;
    std::function<void(int16_t button, int16_t shift, float x, float y)> mouse_down;
    std::function<void(int16_t button, int16_t shift, float x, float y)> mouse_move;
    std::function<void(int16_t button, int16_t shift, float x, float y)> mouse_up;
    std::function<void()> terminate;
    std::function<void()> timer1;
    // The desktop asked to close the main window (its close button, the
    // window manager; on Windows the session's end). On Linux the
    // session's signals end the process instead (sdl/session_end.hpp).
    std::function<void()> close_request;
};

// Thrown by end_process() to unwind to run(), which answers its status.
// Not an error: the game's error paths never catch it.
struct process_end {
    int status;
};

class windowing {
public:
    virtual ~windowing() = default;

    // Creates the main window (hidden, Timer1 running from now on), raises
    // its load event and answers the process's exit status once the process
    // ends. An error leaving any handler is reported (message box and one
    // line on standard error) and ends the process with status 1. Should the
    // load event return without ending the process, the window object goes
    // with run(): its terminate event runs and the status is 0.
    virtual int run(const window_style& style, const window_events& events) = 0;

    virtual void show_window() = 0;
    // Closes and destroys the main window; no handler of its own runs.
    virtual void unload_window() = 0;
    // Opaque handle of the main window, as handed to CreateDevice.
    virtual uint32_t window_handle() const = 0;

    // Modal box with an OK button; text lines are separated by CR LF. The
    // SDL layer breaks lines too long for a 640-pixel box (wrap_lines.hpp).
    virtual void message_box(const std::string& text, const std::string& title) = 0;

    // Delivers every pending event to its handler, in arrival order.
    virtual void pump_events() = 0;

    // The folder holding the program's file.
    virtual std::filesystem::path app_path() const = 0;

    // Adds one (show) or takes one away (hide) from the cursor's display
    // count and answers the new count; the cursor shows while it is >= 0.
    virtual int show_cursor(bool show) = 0;

    // Ends the process at once: no handler runs after this.
    [[noreturn]] virtual void end_process(int status) = 0;

    // Called by the device when it covers the window: full screen on the
    // desktop, pointer positions mapped to a back buffer of this size.
    virtual void cover_with_back_buffer(int width, int height) = 0;
};

// What both implementations share: the cursor counter, the dispatch of an
// event to its handler, the guarded delivery of handlers with the
// unhandled-error report, and the unwinding of the load event into run()'s
// answer.
class windowing_base : public windowing {
public:
    int show_cursor(bool show) override;
    [[noreturn]] void end_process(int status) override;
    int cursor_count() const { return cursor_count_; }

    // How pointer positions in window pixels map to twips right now; a
    // layer that never covers the screen keeps 15 twips per window pixel.
    virtual pointer_mapping mapping() const { return {}; }

protected:
    // Raises the load event with this layer as host(); answers the status
    // the process ended with (0 when the load event simply returns).
    int run_load(const window_events& events);

    // Delivers one event to its handler among `handlers` (nothing when the
    // game set none). A position in window pixels is mapped to twips here,
    // through mapping() as it stands at delivery, not when the event came.
    void dispatch(const event& e, const window_events& handlers);

    // Runs one handler. An error leaving it is reported and ends the
    // process with status 1; a process end passes through.
    void deliver(const std::function<void()>& handler);

    // The two halves of the unhandled-error report. The box runs no handler
    // of the game's while it is open (the process is ending).
    virtual void show_report(const std::string& text, const std::string& title) { message_box(text, title); }
    virtual void write_report_line(const std::string& line);

    // Shows or hides the real cursor; called when the count crosses 0.
    virtual void apply_cursor_visible(bool visible) = 0;

    // Caption used for the error report's box.
    std::string report_title_ = "Zarvo";

private:
    int cursor_count_ = 0;
};

// The layer the running program uses; set by run() for its duration.
windowing& host();
bool has_host();
void set_host(windowing* w);

// Splits a CR LF separated text into its lines.
std::vector<std::string> split_crlf(const std::string& text);
// Joins lines with a line feed between each two, as every system's box
// takes a text of several lines.
std::string join_lines(const std::vector<std::string>& lines);

}  // namespace platform

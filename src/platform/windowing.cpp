/*
 * Keeps the pointer to the layer in use and carries handler calls, and the errors that leave them,
 * through to an exit status. run_load installs the layer and delivers load; events dispatched
 * while that handler runs go through deliver as well, so deliveries can nest. An error is reported
 * by the innermost deliver, which then ends the process by throwing process_end; the outer ones
 * pass that on until run_load turns it into the status.
 */
#include "platform/windowing.hpp"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/event.hpp"
#include "platform/pointer_mapping.hpp"
#include "support/error.hpp"

namespace platform {
namespace {
windowing* current_host = nullptr;
}

windowing& host() {
    if (!current_host) throw support::error(support::errc::invalid_argument, "no windowing layer is running");
    return *current_host;
}

bool has_host() { return current_host != nullptr; }

void set_host(windowing* w) { current_host = w; }

// Text without a separator, even empty text, gives one line, and a trailing separator gives an
// empty last one: "a\r\n" becomes "a" and "". A lone line feed does not split.
std::vector<std::string> split_crlf(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = text.find("\r\n", start);
        if (at == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : "\n") + lines[i];
    return text;
}

int windowing_base::show_cursor(bool show) {
    const bool was_visible = cursor_count_ >= 0;
    cursor_count_ += show ? 1 : -1;
    const bool visible = cursor_count_ >= 0;
    // Two hides from 0 count -1, then -2, and only the first calls apply_cursor_visible; it then
    // takes two shows to make the cursor visible again.
    if (visible != was_visible) apply_cursor_visible(visible);
    return cursor_count_;
}

void windowing_base::end_process(int status) { throw process_end{status}; }

void windowing_base::write_report_line(const std::string& line) { std::cerr << line << std::endl; }

int windowing_base::run_load(const window_events& events) {
    windowing* previous = current_host;
    set_host(this);
    int status = 0;
    try {
        if (events.load) deliver(events.load);
        // Reached only when load returns: a process_end thrown out of load skips terminate.
        if (events.terminate) deliver(events.terminate);
    } catch (const process_end& end) {
        status = end.status;
    }
    set_host(previous);
    return status;
}

void windowing_base::dispatch(const event& e, const window_events& handlers) {
    const auto pointer = [&](const std::function<void(int16_t, int16_t, float, float)>& handler) {
        if (!handler) return;
        twips_position at{e.x, e.y};
        // Events flagged as twips keep their position as it came; only window pixels go through
        // the mapping.
        if (!e.twips) at = pointer_twips(mapping(), static_cast<int>(e.x), static_cast<int>(e.y));
        deliver([&] { handler(e.code, e.shift, at.x, at.y); });
    };
    switch (e.kind) {
        case event_kind::key_down:
            if (handlers.key_down) deliver([&] { handlers.key_down(e.code, e.shift); });
            return;
        case event_kind::mouse_down:
            return pointer(handlers.mouse_down);
        case event_kind::mouse_move:
            return pointer(handlers.mouse_move);
        case event_kind::mouse_up:
            return pointer(handlers.mouse_up);
        case event_kind::timer1:
            if (handlers.timer1) deliver(handlers.timer1);
            return;
        case event_kind::close_request:
            if (handlers.close_request) deliver(handlers.close_request);
            return;
    }
}

void windowing_base::deliver(const std::function<void()>& handler) {
    std::string report;
    try {
        handler();
        return;
    } catch (const process_end&) {
        // Caught ahead of the catch-all, which would otherwise report an ordinary exit as an
        // unknown error.
        throw;
    } catch (const support::error& e) {
        report = "Unhandled " + support::describe(e);  // "Unhandled error <number>: <text>"
    } catch (const std::exception& e) {
        report = std::string("Unhandled error: ") + e.what();
    } catch (...) {
        report = "Unhandled error of unknown kind";
    }
    try {
        write_report_line("zarvo: " + report);
        show_report(report, report_title_);
    } catch (const process_end&) {
        throw;  // the session ended the game while the box was up
    } catch (...) {
        // A box that cannot be shown (no display, no fonts) must not keep
        // the process alive: the line has reached standard error first.
    }
    // Reached whether or not the box could be shown, so deliver never returns normally after a
    // handler has failed.
    end_process(1);
}

}  // namespace platform

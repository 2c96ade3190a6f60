#include "platform/sdl/sdl_windowing.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/event.hpp"
#include "platform/pointer_mapping.hpp"
#include "platform/program_folder.hpp"
#include "platform/sdl/keyboard_share.hpp"
#include "platform/sdl/message_box.hpp"
#include "platform/sdl/pump_hook.hpp"
#include "platform/sdl/screen.hpp"
#include "platform/sdl/session_end.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/sdl_touch.hpp"
#include "platform/touch_gestures.hpp"
#include "platform/window_icon.hpp"
#include "support/error.hpp"

namespace platform {
namespace {

// SDL's text is added when the failing call gave one (callers clear the
// error first where a text left from an earlier call could stand there).
[[noreturn]] void sdl_failure(const std::string& what) {
    const std::string why = SDL_GetError();
    throw support::error(support::errc::invalid_argument, why.empty() ? what : what + ": " + why);
}

void set_icon(SDL_Window* window) {
    window_icon icon = make_window_icon();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgb.data(), icon_size, icon_size, 24,
                                                              icon_size * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) sdl_failure("cannot make the window icon");
    SDL_SetColorKey(surface, SDL_TRUE, SDL_MapRGB(surface->format, icon.key_red, icon.key_green, icon.key_blue));
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

sdl_windowing::~sdl_windowing() {
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_started_) SDL_Quit();
}

int sdl_windowing::run(const window_style& style, const window_events& events) {
    style_ = style;
    events_ = events;
    report_title_ = style.caption;
    try {
        // A window that cannot be made is reported like any unhandled error.
        deliver([this] { open_window(); });
    } catch (const process_end& end) {
        return end.status;
    }
    return run_load(events);
}

void sdl_windowing::open_window() {
    // Closing the window is the game's close_request, not a quit of its own;
    // and the full-screen window stays up when a message box takes focus.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Before the window, whose making sets up SDL's key handlers.
    sdl::share_keyboard(events_.keys_read);
    if (!sdl_started_) {
        SDL_SetMainReady();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) sdl_failure("cannot start SDL video");
        sdl_started_ = true;
    }
    SDL_EventState(SDL_TEXTINPUT, SDL_DISABLE);
    sdl::note_session_end();
    SDL_ClearError();
    window_ = SDL_CreateWindow(style_.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               style_.client_width, style_.client_height,
                               (for_opengl_ ? SDL_WINDOW_OPENGL : 0) | SDL_WINDOW_HIDDEN | sdl::main_window_flags());
    if (!window_) sdl_failure("cannot create the main window");
    set_icon(window_);
    covered_ = false;
    pending_.clear();
    tick_pending_ = false;
    touch_ = {};
    mods_ = static_cast<uint16_t>(SDL_GetModState());
    timer_start_ms_ = SDL_GetTicks64();
    next_tick_ms_ = timer_start_ms_ + static_cast<uint64_t>(style_.timer1_interval_ms);
}

void sdl_windowing::show_window() {
    if (window_) SDL_ShowWindow(window_);
}

void sdl_windowing::unload_window() {
    if (!window_) return;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    covered_ = false;
    pending_.clear();
    tick_pending_ = false;
}

bool sdl_windowing::fills_its_screen() const {
    SDL_Rect screen{};
    if (!window_ || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0) return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w == screen.w && h == screen.h;
}

uint32_t sdl_windowing::window_handle() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void sdl_windowing::message_box(const std::string& text, const std::string& title) {
    sdl::show_box({title, text, window_});
}

std::filesystem::path sdl_windowing::app_path() const {
    // SDL's own answer on Linux is the folder of /proc/self/exe, which is the
    // dynamic loader's for a game started through it.
    std::filesystem::path folder = program_folder();
    if (folder.empty()) throw support::error(support::errc::invalid_argument, "the system does not name the program's folder");
    return folder;
}

void sdl_windowing::cover_with_back_buffer(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw support::error(support::errc::invalid_argument, "back buffer size must be positive");
    }
    if (!window_) throw support::error(support::errc::invalid_argument, "no main window to cover the screen with");
    if (sdl::cover_screen(window_) != 0) sdl_failure("cannot go full screen");
    covered_ = true;
    back_width_ = width;
    back_height_ = height;
    off_.reset();
    covered_again_ = 0;
    screen_checked_ = SDL_GetPerformanceCounter();
}

void sdl_windowing::follow_screen(uint64_t now) {
    // Where the game keeps its window on its screen itself (Windows; see
    // screen.hpp): a display-mode or scaling change moves the screen under
    // the window, and SDL's full screen keeps the place and size it took
    // (under Wine, a window manager may also shrink the window with a
    // smaller X screen and Wine take it out of full screen). A window found
    // off its screen the same way in two looks a tenth of a second apart (a
    // window manager's full screen is not caught half done) leaves full
    // screen and covers the screen again, where it is now; the device
    // follows the window's size. Twice at most until the window covers its
    // screen again: what keeps undoing it is not the game's to fight.
    if (!covered_ || idle() || now - screen_checked_ < SDL_GetPerformanceFrequency() / 10) return;
    screen_checked_ = now;
    SDL_Rect screen{}, window{};
    if (!sdl::screen_to_follow(window_, screen)) return;
    SDL_GetWindowPosition(window_, &window.x, &window.y);
    SDL_GetWindowSize(window_, &window.w, &window.h);
    if (SDL_RectEquals(&window, &screen)) {
        off_.reset();
        covered_again_ = 0;
        return;
    }
    const bool settled = off_ && SDL_RectEquals(&window, &off_->window) && SDL_RectEquals(&screen, &off_->screen);
    off_ = off_place{window, screen};
    if (!settled || covered_again_ >= 2) return;
    ++covered_again_;
    off_.reset();
    SDL_SetWindowFullscreen(window_, 0);
    if (sdl::cover_screen(window_) != 0) sdl_failure("cannot go full screen");
}

pointer_mapping sdl_windowing::mapping() const {
    pointer_mapping m;
    if (window_ && covered_) {
        m.covered = true;
        SDL_GetWindowSize(window_, &m.screen_width, &m.screen_height);
        m.back_width = back_width_;
        m.back_height = back_height_;
    }
    return m;
}

void sdl_windowing::apply_cursor_visible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

bool sdl_windowing::idle() const {
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

void sdl_windowing::collect() {
    // Asking X for new events takes several system calls, and the game
    // pumps after every number it reads from cube.dat: a pump within a
    // millisecond of the last one takes only what SDL already holds. What
    // X has is seen at most a millisecond later; a frame takes longer.
    const uint64_t now_counter = SDL_GetPerformanceCounter();
    if (!polled_ || now_counter - last_poll_ >= SDL_GetPerformanceFrequency() / 1000) {
        SDL_PumpEvents();
        last_poll_ = now_counter;
        polled_ = true;
        follow_screen(now_counter);
    }
    std::vector<pending> batch;
    std::vector<event> made;
    uint32_t last_timestamp = 0;
    SDL_Event events[64];
    for (;;) {
        const int n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (n < 0) sdl_failure("cannot read window events");
        if (n == 0) break;
        for (int i = 0; i < n; ++i) {
            const SDL_Event& e = events[i];
            if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) mods_ = e.key.keysym.mod;
            made.clear();
            if (const auto f = sdl::finger_on(e, window_)) {
                touch_.take(*f, made);
            } else if (const auto ev = sdl::translate(e, sdl::shift_state(mods_))) {
                touch_.flush(made);
                made.push_back(*ev);
            }
            for (const event& ev : made) batch.push_back({ev, e.common.timestamp, 0});
            last_timestamp = e.common.timestamp;
        }
    }
    made.clear();
    touch_.flush(made);
    for (const event& ev : made) batch.push_back({ev, last_timestamp, 0});
    const uint64_t now = SDL_GetTicks64();
    if (!tick_pending_ && now >= next_tick_ms_) {
        // One tick for however many intervals have passed, placed after the
        // events that arrived before it fell due.
        const auto due = static_cast<uint32_t>(next_tick_ms_);
        auto at = batch.begin();
        while (at != batch.end() && static_cast<int32_t>(at->timestamp - due) <= 0) ++at;
        batch.insert(at, pending{timer1_event(), due, 0});
        tick_pending_ = true;
        const auto interval = static_cast<uint64_t>(style_.timer1_interval_ms);
        next_tick_ms_ = timer_start_ms_ + ((now - timer_start_ms_) / interval + 1) * interval;
    }
    for (pending& p : batch) {
        p.serial = next_serial_++;
        pending_.push_back(p);
    }
}

void sdl_windowing::end_if_session_ends() {
    // The session asked the game to end: it ends here, wherever it is (the
    // set-up, play, a slice's snap, a minimised window's wait), with the
    // status that says why.
    if (const int status = sdl::session_end_status()) end_process(status);
}

void sdl_windowing::watch_session() {
    end_if_session_ends();
    if (sdl_started_) SDL_PumpEvents();
}

void sdl_windowing::pump_events() {
    sdl::at_pump();
    end_if_session_ends();
    if (!window_) {
        // No window, no handlers: what SDL still reports is thrown away.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return;
    }
    collect();
    for (;;) {
        // A hidden or minimised window keeps the pump here, tick by tick.
        end_if_session_ends();
        if (pending_.empty() && idle()) {
            const uint64_t now = SDL_GetTicks64();
            if (next_tick_ms_ > now) SDL_WaitEventTimeout(nullptr, static_cast<int>(next_tick_ms_ - now));
            collect();
        }
        const uint64_t last = next_serial_ - 1;
        bool only_ticks = true;
        while (window_ && !pending_.empty() && pending_.front().serial <= last) {
            const pending p = pending_.front();
            pending_.pop_front();
            const bool tick = p.ev.kind == event_kind::timer1;
            only_ticks = only_ticks && tick;
            if (tick) tick_pending_ = false;
            dispatch(p.ev, events_);
        }
        // Nobody sees a hidden or minimised window: a pump that delivered
        // nothing but ticks goes on waiting instead of returning to draw a
        // frame, and the ticks still come on time, one by one.
        if (!window_ || !only_ticks || !idle()) return;
        collect();
    }
}

}  // namespace platform

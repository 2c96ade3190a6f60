// The windowing layer on SDL2: the real main window, its events, Timer1,
// the modal message box, the application directory and the cursor.
//
// Delivery. Handlers run only inside pump_events(), one event at a time,
// in arrival order. A pump delivers what was waiting when it started; a
// pump nested inside a handler first delivers what its outer pump had not
// reached yet, then what arrived since, so nesting never reorders events.
// Mouse moves are not merged: each waiting move is its own event (one game
// step each).
//
// Timer1 ticks are made by the pumps from the clock, every 150 ms from the
// window's creation. Ticks that fall due while nothing pumps (a long
// handler, a slow frame, the message box, which runs SDL's own loop and
// delivers none of ours) are merged into one, so that a pump that comes late
// brings no burst of pulses: at most one tick is ever waiting, and it takes its place among the
// events by the time it fell due. The next one falls due at the next
// 150 ms boundary after that.
//
// SDL's own timer (SDL_AddTimer) does not serve here. It calls back on a
// thread of its own once per interval whether the game pumps or not, so
// the ticks of a long handler or of an open message box would pile up in
// SDL's queue as separate events, and merging them again would take state
// shared with that thread on top of the same bookkeeping; and it reckons
// each next call from when its thread ran the last one, not from fixed
// boundaries since the window was made. Reading the clock in the pump
// gives the merging by construction, on the game's one thread.
//
// While the window is hidden or minimised a pump with nothing to deliver
// waits for an event, delivering the ticks as they fall due, and returns
// once it has delivered something else or the window shows again: a game
// left minimised draws no frames nobody would see and keeps no core busy.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/event.hpp"
#include "platform/pointer_mapping.hpp"
#include "platform/touch_gestures.hpp"
#include "platform/windowing.hpp"

namespace platform {

class sdl_windowing : public windowing_base {
public:
    sdl_windowing() = default;
    ~sdl_windowing() override;
    sdl_windowing(const sdl_windowing&) = delete;
    sdl_windowing& operator=(const sdl_windowing&) = delete;

    int run(const window_style& style, const window_events& events) override;
    void show_window() override;
    void unload_window() override;
    // The SDL window id of the main window (0 once it is gone).
    uint32_t window_handle() const override;
    void message_box(const std::string& text, const std::string& title) override;
    void pump_events() override;
    std::filesystem::path app_path() const override;
    void cover_with_back_buffer(int width, int height) override;

    // Whether the main window is made for OpenGL (SDL_WINDOW_OPENGL, SDL's
    // default framebuffer attributes), for an OpenGL device to put its
    // context on; it is unless told otherwise before the window opens (the
    // device plan's first device says: Direct3D 9 draws best into a plain
    // one).
    void make_for_opengl(bool opengl) { for_opengl_ = opengl; }
    // The main window.
    SDL_Window* sdl_window() const { return window_; }
    // The window a handle names (nullptr for none): the one lookup of a
    // window by its handle, which the OpenGL device is handed.
    static SDL_Window* window_from_handle(uint32_t handle) { return SDL_GetWindowFromID(handle); }
    // Whether the main window's drawable has the size of the whole screen it
    // is on (the full-screen switch has reached the window).
    bool fills_its_screen() const;

    pointer_mapping mapping() const override;

    // What a wait that cannot pump the game's events does a few times a
    // second (a picture still being read): the session's end ends the game
    // here, as at a pump, and SDL takes in what the display sent, so that a
    // lost display ends it too. The events stay queued for the next pump.
    void watch_session();

protected:
    void apply_cursor_visible(bool visible) override;

private:
    struct pending {
        event ev;
        uint32_t timestamp = 0;  // SDL's, in ms: when the event arrived
        uint64_t serial = 0;
    };

    void open_window();
    // Moves what SDL has queued (and the tick, when due) onto pending_.
    void collect();
    // Covers the screen again when the covering window has come off it.
    void follow_screen(uint64_t now);
    bool idle() const;
    // Ends the process when the session has asked the game to end.
    void end_if_session_ends();

    window_style style_;
    window_events events_;
    bool sdl_started_ = false;
    SDL_Window* window_ = nullptr;
    bool for_opengl_ = true;
    bool covered_ = false;
    int back_width_ = 0;
    int back_height_ = 0;
    // The covering window's place and its screen's when the last look found
    // it off the screen, when that look was (SDL's performance counter), and
    // how often the window has been covered again since it last covered its
    // screen.
    struct off_place {
        SDL_Rect window, screen;
    };
    std::optional<off_place> off_;
    uint64_t screen_checked_ = 0;
    int covered_again_ = 0;

    std::deque<pending> pending_;
    uint64_t next_serial_ = 1;
    uint64_t timer_start_ms_ = 0;
    uint64_t next_tick_ms_ = 0;
    bool tick_pending_ = false;
    // When X was last asked for new events (SDL's performance counter).
    uint64_t last_poll_ = 0;
    bool polled_ = false;
    // The modifier keys held as of the last event collected: SDL reports
    // them with key events only, so mouse events take them from here.
    uint16_t mods_ = 0;
    // The fingers on a touch screen, as the mouse events they stand for.
    touch_gestures touch_;
};

}  // namespace platform

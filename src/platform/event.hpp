// One event of the main window, the record both windowing layers hand to
// the game: the SDL layer makes one from each SDL event the game has a
// handler for (sdl/sdl_input.hpp), the headless layer takes scripts of
// them. windowing_base::dispatch delivers a record to its handler, so what
// the game receives (key codes, button values, shift state, twips) comes
// out of one place for both.
#pragma once

#include <cstdint>

namespace platform {

enum class event_kind : uint8_t {
    key_down,
    mouse_down,
    mouse_move,
    mouse_up,
    timer1,
    close_request,  // the close button, the window manager, SDL_QUIT
};

struct event {
    event_kind kind = event_kind::close_request;
    int16_t code = 0;   // key code (key_down) or button value (mouse events)
    int16_t shift = 0;  // the shift state when the event arrived
    // Where the pointer was (mouse events): window pixels, mapped to twips
    // when the event is delivered, through the mapping in force then; or,
    // when `twips` is set, twips handed on as they stand.
    bool twips = false;
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const event&) const = default;
};

inline event key_down_event(int16_t code, int16_t shift) {
    return {.kind = event_kind::key_down, .code = code, .shift = shift};
}

// A mouse event at a position in window pixels.
inline event pointer_event(event_kind kind, int16_t button, int16_t shift, int x, int y) {
    return {.kind = kind,
            .code = button,
            .shift = shift,
            .twips = false,
            .x = static_cast<float>(x),
            .y = static_cast<float>(y)};
}

// A mouse event at a position already in twips.
inline event twips_event(event_kind kind, int16_t button, int16_t shift, float x, float y) {
    return {.kind = kind, .code = button, .shift = shift, .twips = true, .x = x, .y = y};
}

inline event timer1_event() { return {.kind = event_kind::timer1}; }
inline event close_request_event() { return {.kind = event_kind::close_request}; }

}  // namespace platform

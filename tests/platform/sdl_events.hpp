// SDL events as tests make them, to translate or to push into SDL's own
// queue: a key going down or up, a button, pointer motion, a window event,
// or one with nothing but its type.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace test_support {

inline SDL_Event sdl_key(uint32_t type, SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

inline SDL_Event sdl_motion(uint32_t state, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline SDL_Event sdl_button(uint32_t type, uint8_t which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event sdl_window_event(uint8_t what, uint32_t window_id = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = window_id;
    return e;
}

inline SDL_Event sdl_plain(uint32_t type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

}  // namespace test_support

// What SDL reports of the keyboard and the mouse, in the values the game's
// handlers take: virtual-key codes (Esc 27, Return 13, letters as their
// upper-case character, digits as theirs), the shift state (1 Shift,
// 2 Ctrl, 4 Alt) and button values (1 left, 2 right, 4 middle, summed for
// what is held; SDL numbers its buttons and mask bits differently), and
// the window's event record (platform/event.hpp) each SDL event becomes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/event.hpp"

namespace platform::sdl {

// The key's virtual-key code; nothing for keys the game's platform had no
// code for.
std::optional<int16_t> virtual_key(SDL_Keycode key);

int16_t shift_state(uint16_t sdl_mod);

// The buttons held, from SDL's button mask (motion events).
int16_t buttons_held(uint32_t sdl_mask);

// The button that went down or up, from SDL's button number; nothing for
// the extra side buttons, which the game's platform did not report.
std::optional<int16_t> button_changed(uint8_t sdl_button);

// The game's event for an SDL event, with the shift state held when it
// arrived (SDL tells it with key events only); nothing for what the game
// has no handler for: key-ups, keys without a code, the side buttons,
// window events other than the close button, the mouse events SDL makes
// of a finger (the fingers' own are taken instead), and the rest. Pointer
// positions stay in window pixels.
std::optional<event> translate(const SDL_Event& e, int16_t shift);

}  // namespace platform::sdl

// Whose keys are whose where the game's window shares the keyboard: on the
// desktop the window has the keyboard to itself (keyboard_share_desktop.cpp);
// in the browser the page's window is also the browser's, whose own keys
// (Ctrl+L, Ctrl+T, F5, F11, Tab...) must keep working while the game runs
// (keyboard_share_web.cpp).
#pragma once

#include <cstdint>
#include <vector>

namespace platform::sdl {

// From now on only the keys in KEYS_READ (virtual-key codes, the ones the
// game's key handler acts on) reach the game where the keyboard is shared;
// every other key is left to whoever else reads it. Called before the main
// window is made; a second call replaces the keys.
void share_keyboard(const std::vector<int16_t>& keys_read);

}  // namespace platform::sdl

// SDL's touch events in the records the gestures take (touch_gestures.hpp):
// a finger going down, moving or up, in window pixels, from a touch screen
// (in the browser SDL's window pixels are the canvas's CSS pixels, whatever
// its devicePixelRatio, so the gestures' distances are too).
// A touchpad's fingers (SDL reports them too on some systems) are not
// taken: the pointer they move comes as the mouse's own events.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/touch_gestures.hpp"

namespace platform::sdl {

// The finger's change for an SDL finger event on a device of TYPE, over a
// window of WIDTH x HEIGHT pixels (SDL gives the position as a share of
// the window's size); nothing for other events and other devices.
std::optional<finger_event> finger_of(const SDL_Event& e, SDL_TouchDeviceType type, int width, int height);

// The same for a finger on WINDOW's touch screen (nothing without a window).
std::optional<finger_event> finger_on(const SDL_Event& e, SDL_Window* window);

}  // namespace platform::sdl

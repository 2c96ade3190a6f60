// What the Direct3D 9 objects are given by whoever makes the backend: the
// SDL window for the window handle the game hands to CreateDevice (the SDL
// windowing layer's window_from_handle) and the window-cover step.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

#include "d3d/backend.hpp"

namespace d3d::d3d9 {

struct window_hooks {
    window_finder find;
    cover_window cover;
    bool prefer_ex = true;  // false: the plain Direct3D 9 object, whose devices get lost
};

}  // namespace d3d::d3d9

// The one step the two drawing devices' CreateDevice take to find their window. A
// file of its own: what links the 3D layer's interface only (the box
// checker of the Windows tests) draws in no SDL through it.
#pragma once

#include <cstdint>

#include "d3d/backend.hpp"
#include "d3d/d3d8.hpp"

namespace d3d {

// The window either device's CreateDevice draws on, as both find it: SDL's
// video must be running and a window must have the handle (each raises
// otherwise, naming it); a full-screen device (Windowed 0) covers the
// screen with a back buffer of its size first.
SDL_Window* device_window(uint32_t focus_window, const D3DPRESENT_PARAMETERS& params, const window_finder& find,
                          const cover_window& cover);

}  // namespace d3d

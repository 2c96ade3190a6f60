// The OpenGL backend for d3d::install_backend: what the real program, the
// benchmarks and the display tests install. It is handed the two things it
// needs of the windowing layer: the lookup from a window handle to the SDL
// window (the SDL windowing layer's window_from_handle) and the window-cover
// step (its cover_with_back_buffer); and, optionally, the main window, on
// which CheckDeviceFormat then makes the device's context at once instead of
// opening a window of its own. SDL's video must be initialised before its
// objects are used.
#pragma once

#include <memory>

#include "d3d/gl/gl_direct3d.hpp"
#include "d3d/backend.hpp"

namespace d3d::gl {

std::shared_ptr<d3d::backend> make_backend(window_finder find, cover_window cover, window_source probe_on = {});

}  // namespace d3d::gl

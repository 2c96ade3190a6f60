// The Direct3D 9 backend for d3d::install_backend, handed what it needs of
// the windowing layer as the OpenGL one is: the lookup from a window
// handle to the SDL window and the window-cover step. SDL's video must be
// initialised before its objects are used.
#pragma once

#include <memory>

#include "d3d/backend.hpp"
#include "d3d/d3d9/d3d9_window_hooks.hpp"

namespace d3d::d3d9 {

std::shared_ptr<d3d::backend> make_backend(window_finder find, cover_window cover, bool prefer_ex = true);

}  // namespace d3d::d3d9

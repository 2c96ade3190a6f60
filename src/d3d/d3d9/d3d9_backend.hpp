// The Direct3D 9 backend for d3d::install_backend, handed what it needs of
// the windowing layer as the OpenGL one is: the lookup from a window
// handle to the SDL window and the window-cover step. SDL's video must be
// initialised before its objects are used.
#pragma once

#include <memory>
#include <string>

#include "d3d/backend.hpp"

namespace d3d::d3d9 {

std::shared_ptr<d3d::backend> make_backend(window_finder find, cover_window cover, bool prefer_ex = true);

// What this computer lacks for the game's Direct3D 9 device, asked of the
// adapter before any window is made: "" when it has it all, else the cause
// (no d3d9.dll, no R5G6B5 target, ...). The device may still fail to be
// made; this only says whether it is worth trying first.
std::string what_this_computer_lacks();

}  // namespace d3d::d3d9

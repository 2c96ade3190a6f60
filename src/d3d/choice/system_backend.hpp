// The device the program draws with on this system: on Windows Direct3D 9,
// and OpenGL 3.3 where Direct3D 9 makes no device; elsewhere OpenGL (WebGL2
// in the browser). Handed what both devices need of the windowing layer:
// the window lookup, the window-cover step and the main window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "d3d/backend.hpp"
#include "d3d/gl/gl_direct3d.hpp"

namespace d3d {

std::shared_ptr<backend> make_system_backend(gl::window_finder find, cover_window cover, gl::window_source main_window);

// For tests and diagnostics, whichever device draws: its offscreen target
// as R5G6B5 values, top row first; what it is ("Direct3D 9: <adapter>",
// "OpenGL: <renderer>; OpenGL <version>").
std::vector<uint16_t> read_drawn_target(IDirect3DDevice8& device);
std::string describe_device(IDirect3DDevice8& device);

}  // namespace d3d

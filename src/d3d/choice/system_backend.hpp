// The device the program draws with on this system: on Windows Direct3D 9,
// and OpenGL 3.3 where Direct3D 9 cannot draw the game; elsewhere OpenGL
// (WebGL2 in the browser). Handed what both devices need of the windowing layer:
// the window lookup, the window-cover step and the main window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "d3d/backend.hpp"
#include "d3d/gl/gl_direct3d.hpp"

namespace d3d {

// Whether the main window is to be made for OpenGL (SDL_WINDOW_OPENGL),
// decided before it is made: everywhere but on Windows; there only where
// Direct3D 9 cannot draw the game. A window made for OpenGL takes a pixel
// format of OpenGL's for good, and Direct3D 9 presenting into such a window
// was seen to take some twenty times longer a frame under Wine (about 100 ms
// against 4 to 8) than into a plain one.
bool system_draws_on_opengl_window();

// The backend on a main window made for OpenGL or not (as the answer
// above said): on Windows the device the window was made for is tried
// first and the other where it makes no device.
std::shared_ptr<backend> make_system_backend(bool opengl_window, window_finder find, cover_window cover,
                                             gl::window_source main_window);

// For tests and diagnostics, whichever device draws: its offscreen target
// as R5G6B5 values, top row first; what it is ("Direct3D 9: <adapter>",
// "OpenGL: <renderer>; OpenGL <version>").
std::vector<uint16_t> read_drawn_target(IDirect3DDevice8& device);
std::string describe_device(IDirect3DDevice8& device);

}  // namespace d3d

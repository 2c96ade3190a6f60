// The real program's 3D device: OpenGL 3.3 core through libepoxy, drawing
// into an offscreen 1024x768 R5G6B5 target with a 16-bit depth buffer and
// scaling it onto the SDL window at Present. It reproduces the old
// fixed-function pipeline the game draws with: vertex colour times texture
// colour, alpha from the texture, depth test less-or-equal with writes, no
// lighting, point sampling with wrapping coordinates, world/view/projection
// row-vector matrices with depth 0..1, pre-transformed screen vertices.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/api/runtime.hpp"

namespace d3d::gl {

// Finds the SDL window for the window handle the game hands to
// CreateDevice (hDeviceWindow, or the focus window when that is 0).
using window_finder = std::function<SDL_Window*(uint32_t handle)>;

// The SDL window whose id is the handle: what the SDL windowing layer's
// window_handle() gives.
SDL_Window* window_by_id(uint32_t handle);

// The backend for d3d::install_backend. SDL's video must be initialised
// before its objects are used.
std::shared_ptr<d3d::backend> make_backend(window_finder find = window_by_id);

// What Present draws the target into, in the window's drawable (GL
// coordinates: x, y of the lower left corner): the whole drawable when it
// has the target's shape, else the largest centred rectangle of that shape.
struct rectangle {
    int x, y, width, height;
};
rectangle letterbox(int drawable_width, int drawable_height, int target_width, int target_height);

// For tests and diagnostics; each raises D3DERR_INVALIDCALL for a device
// that is not an OpenGL one.
// The offscreen target's texels as R5G6B5 values, top row first.
std::vector<uint16_t> read_target(IDirect3DDevice8& device);
// The target's depth values (0..65535), top row first; empty without depth.
std::vector<uint16_t> read_depth(IDirect3DDevice8& device);
// The rectangle the last Present drew into.
rectangle last_present(IDirect3DDevice8& device);
// "<renderer>; OpenGL <version>".
std::string describe(IDirect3DDevice8& device);

}  // namespace d3d::gl

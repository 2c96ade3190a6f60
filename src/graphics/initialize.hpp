// The initialize module: the graphics objects, the device set-up, the scene
// loading, and the state the frame loop draws from.
#pragma once

#include <memory>
#include <string>

#include "graphics/api/d3d8.hpp"
#include "support/checked_array.hpp"

namespace initialize {

extern std::shared_ptr<d3d::DirectX8> dx_root;
extern std::shared_ptr<d3d::IDirect3D8> direct3d_object;
extern std::shared_ptr<d3d::D3DX8> d3dx_object;
extern std::shared_ptr<d3d::IDirect3DDevice8> device;
extern d3d::D3DPRESENT_PARAMETERS present_params;
extern d3d::D3DMATRIX projection_matrix;
extern d3d::D3DMATRIX view_matrix;

// Slot c holds cubie c's vertex buffer (c = 0..26); slot 27 stays empty.
extern support::checked_array<std::shared_ptr<d3d::IDirect3DVertexBuffer8>, 28> cubie_buffers;
extern std::shared_ptr<d3d::IDirect3DVertexBuffer8> overlay_buffer;
extern std::shared_ptr<d3d::IDirect3DTexture8> frame_texture;
// Slot 0 the plain cubie look, 1..4 the highlight frames; 5 never loaded.
extern support::checked_array<std::shared_ptr<d3d::IDirect3DTexture8>, 6> cubie_textures;

// Creates the device and its fixed states and projection, then loads the
// scene. Answers true when all of it succeeded; never raises.
bool init_direct3d();

// Why the last set-up answered false, in one line naming the file and what
// was wrong with it or the step that could not be done; empty otherwise.
extern std::string setup_failure;

// Loads the overlay, the cube geometry and the six pictures. Answers true
// when everything loaded; never raises.
bool load_scene();

d3d::D3DVECTOR make_vector(float x, float y, float z);

// Zeroes this module's state and releases its objects (as at process start).
void reset_module_state();

}  // namespace initialize

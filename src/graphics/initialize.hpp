// The initialize module: the graphics objects, the device set-up, the scene
// loading, and the state the frame loop draws from.
#pragma once

#include <memory>
#include <string>

#include "d3d/d3d8.hpp"
#include "support/error.hpp"
#include "support/checked_array.hpp"
#include "support/lasting.hpp"

namespace initialize {

// The module's state, value-initialised: empty slots and zeroes, as at
// process start. The reset assigns a fresh one, member by member in this
// order, so the objects made on the device are released first, then the
// device, then the objects it came from.
struct module_state {
    // Slot c holds cubie c's vertex buffer (c = 0..26); slot 27 stays empty.
    support::checked_array<std::shared_ptr<d3d::IDirect3DVertexBuffer8>, 28> cubie_buffers{};
    std::shared_ptr<d3d::IDirect3DVertexBuffer8> overlay_buffer{};
    std::shared_ptr<d3d::IDirect3DTexture8> frame_texture{};
    // Slot 0 the plain cubie look, 1..4 the highlight frames; 5 never loaded.
    support::checked_array<std::shared_ptr<d3d::IDirect3DTexture8>, 6> cubie_textures{};
    std::shared_ptr<d3d::IDirect3DDevice8> device{};
    std::shared_ptr<d3d::D3DX8> d3dx_object{};
    std::shared_ptr<d3d::IDirect3D8> direct3d_object{};
    std::shared_ptr<d3d::DirectX8> dx_root{};
    d3d::D3DPRESENT_PARAMETERS present_params{};
    d3d::D3DMATRIX projection_matrix{};
    d3d::D3DMATRIX view_matrix{};
    // Why the last set-up answered false, in one line naming the file and
    // what was wrong with it or the step that could not be done; empty
    // otherwise.
    std::string setup_failure{};
    // What kind of failure that was, and the file it concerns, as the step
    // that failed raised it: what the player is told follows it.
    support::failure setup_failure_kind{};
};

extern support::lasting<module_state> state;

constinit inline std::shared_ptr<d3d::DirectX8>& dx_root = state.value.dx_root;
constinit inline std::shared_ptr<d3d::IDirect3D8>& direct3d_object = state.value.direct3d_object;
constinit inline std::shared_ptr<d3d::D3DX8>& d3dx_object = state.value.d3dx_object;
constinit inline std::shared_ptr<d3d::IDirect3DDevice8>& device = state.value.device;
constinit inline d3d::D3DPRESENT_PARAMETERS& present_params = state.value.present_params;
constinit inline d3d::D3DMATRIX& projection_matrix = state.value.projection_matrix;
constinit inline d3d::D3DMATRIX& view_matrix = state.value.view_matrix;
constinit inline support::checked_array<std::shared_ptr<d3d::IDirect3DVertexBuffer8>, 28>& cubie_buffers =
    state.value.cubie_buffers;
constinit inline std::shared_ptr<d3d::IDirect3DVertexBuffer8>& overlay_buffer = state.value.overlay_buffer;
constinit inline std::shared_ptr<d3d::IDirect3DTexture8>& frame_texture = state.value.frame_texture;
constinit inline support::checked_array<std::shared_ptr<d3d::IDirect3DTexture8>, 6>& cubie_textures =
    state.value.cubie_textures;
constinit inline std::string& setup_failure = state.value.setup_failure;
constinit inline support::failure& setup_failure_kind = state.value.setup_failure_kind;

// Creates the device and its fixed states and projection, then loads the
// scene. Answers true when all of it succeeded; never raises.
bool init_direct3d();

// Starts reading the six pictures ahead, so that load_scene finds them
// decoded; needs the picture loader.
void read_ahead_pictures();

// Loads the overlay, the cube geometry and the six pictures. Answers true
// when everything loaded; never raises.
bool load_scene();

d3d::D3DVECTOR make_vector(float x, float y, float z);

// Zeroes this module's state and releases its objects (as at process start),
// in the order module_state gives.
void reset_module_state();

}  // namespace initialize

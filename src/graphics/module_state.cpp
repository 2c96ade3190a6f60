// Storage of the graphics modules' state: static, zeroed at start.
#include "graphics/geometry_data.hpp"

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/initialize.hpp"

namespace geometry_data {

support::checked_array2<cube_vertex, 37, 28> cube_vertices;
support::checked_array<screen_vertex, 5> overlay_vertices;

void reset_module_state() {
    cube_vertices.fill(cube_vertex{});
    overlay_vertices.fill(screen_vertex{});
}

}  // namespace geometry_data

namespace initialize {

std::shared_ptr<d3d::DirectX8> dx_root;
std::shared_ptr<d3d::IDirect3D8> direct3d_object;
std::shared_ptr<d3d::D3DX8> d3dx_object;
std::shared_ptr<d3d::IDirect3DDevice8> device;
d3d::D3DPRESENT_PARAMETERS present_params;
d3d::D3DMATRIX projection_matrix;
d3d::D3DMATRIX view_matrix;
support::checked_array<std::shared_ptr<d3d::IDirect3DVertexBuffer8>, 28> cubie_buffers;
std::shared_ptr<d3d::IDirect3DVertexBuffer8> overlay_buffer;
std::shared_ptr<d3d::IDirect3DTexture8> frame_texture;
support::checked_array<std::shared_ptr<d3d::IDirect3DTexture8>, 6> cubie_textures;
std::string setup_failure;

void reset_module_state() {
    // Buffers and textures first, then the device and the objects above it.
    for (auto& b : cubie_buffers) b.reset();
    overlay_buffer.reset();
    frame_texture.reset();
    for (auto& t : cubie_textures) t.reset();
    device.reset();
    d3dx_object.reset();
    direct3d_object.reset();
    dx_root.reset();
    present_params = {};
    projection_matrix = {};
    view_matrix = {};
    setup_failure.clear();
}

}  // namespace initialize

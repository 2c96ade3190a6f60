// The scene besides the device: the overlay quad, the cube geometry and the
// six pictures.
#include <cstdint>
#include <exception>
#include <string>

#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "platform/windowing.hpp"
#include "support/error.hpp"

namespace geometry_data {

screen_vertex make_screen_vertex(float sx, float sy, float sz, float rhw, uint32_t diffuse, uint32_t specular,
                                 float tu, float tv) {
    return screen_vertex{sx, sy, sz, rhw, diffuse, specular, tu, tv};
}

void build_overlay() {
    // White from red, green and blue 255; its alpha byte stays 0.
    const uint32_t white = 255u + 256u * 255u + 65536u * 255u;
    overlay_vertices[0] = make_screen_vertex(0, 0, 0, 1.0f, white, 0, 0, 0);
    overlay_vertices[1] = make_screen_vertex(0, 768, 0, 1.0f, white, 0, 0, 1);
    overlay_vertices[2] = make_screen_vertex(1024, 0, 0, 1.0f, white, 0, 1, 0);
    overlay_vertices[3] = make_screen_vertex(1024, 768, 0, 1.0f, white, 0, 1, 1);
}

}  // namespace geometry_data

namespace initialize {
namespace {

std::string picture_path(const std::string& name) {
    return (platform::host().app_path() / "textures" / name).string();
}

}  // namespace

bool load_scene() {
    try {
        geometry_data::build_overlay();
        geometry_data::load_cube_geometry();
        frame_texture = d3dx_object->CreateTextureFromFileEx(
            *device, picture_path("frame.bmp"), d3d::D3DX_DEFAULT, d3d::D3DX_DEFAULT, d3d::D3DX_DEFAULT, 0,
            d3d::D3DFMT_UNKNOWN, d3d::D3DPOOL_MANAGED, d3d::D3DX_FILTER_POINT, d3d::D3DX_FILTER_POINT, 0x000000FF,
            nullptr, nullptr);
        for (int n = 0; n <= 4; ++n) {
            cubie_textures[n] = d3dx_object->CreateTextureFromFileEx(
                *device, picture_path("wtbk" + std::to_string(n) + ".bmp"), 128, 128, 1, 0, d3d::D3DFMT_R5G6B5,
                d3d::D3DPOOL_MANAGED, d3d::D3DX_FILTER_LINEAR, d3d::D3DX_FILTER_LINEAR, 0, nullptr, nullptr);
        }
        return true;
    } catch (const support::error& e) {
        setup_failure = e.text();
    } catch (const std::exception& e) {
        setup_failure = e.what();
    }
    return false;
}

}  // namespace initialize

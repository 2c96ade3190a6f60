// The scene besides the device: the overlay quad, the cube geometry and the
// six pictures, which are read ahead while the device is being made.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "d3d/d3d8.hpp"
#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "platform/windowing.hpp"
#include "support/error.hpp"
#include "support/file_names.hpp"

namespace initialize {
namespace {

std::string picture_path(const std::string& name) {
    return support::path_text(platform::host().app_path() / "textures" / name);
}

// How the scene asks for its pictures. The read-ahead asks the same, or the
// picture it read is not the one the texture takes.
struct picture_ask {
    int32_t width, height, mip_levels;
    uint32_t format, filter, colour_key;
};
// The framing picture at its own size, keyed on pure blue.
constexpr picture_ask frame_ask{d3d::D3DX_DEFAULT, d3d::D3DX_DEFAULT, d3d::D3DX_DEFAULT,
                                d3d::D3DFMT_UNKNOWN, d3d::D3DX_FILTER_POINT, 0x000000FF};
// The cubie looks at 128x128, 16-bit, unkeyed.
constexpr picture_ask cubie_ask{128, 128, 1, d3d::D3DFMT_R5G6B5, d3d::D3DX_FILTER_LINEAR, 0};
constexpr int cubie_looks = 5;  // wtbk0.bmp .. wtbk4.bmp

std::string cubie_look(int n) { return "wtbk" + std::to_string(n) + ".bmp"; }

void read_ahead(const std::string& file, const picture_ask& a) {
    d3dx_object->ReadAheadFromFileEx(picture_path(file), a.width, a.height, a.format, a.filter, a.colour_key);
}

std::shared_ptr<d3d::IDirect3DTexture8> load_texture(const std::string& file, const picture_ask& a) {
    return d3dx_object->CreateTextureFromFileEx(*device, picture_path(file), a.width, a.height, a.mip_levels, 0,
                                                a.format, d3d::D3DPOOL_MANAGED, a.filter, a.filter, a.colour_key,
                                                nullptr, nullptr);
}

}  // namespace

void read_ahead_pictures() {
    // A read-ahead that cannot be asked for changes nothing: the pictures
    // asked for before it are still taken, and the others are read where
    // their textures are made, and fail there as they always did.
    try {
        read_ahead("frame.bmp", frame_ask);
        for (int n = 0; n < cubie_looks; ++n) read_ahead(cubie_look(n), cubie_ask);
    } catch (...) {
    }
}

bool load_scene() {
    try {
        geometry_data::build_overlay();
        geometry_data::load_cube_geometry();
        frame_texture = load_texture("frame.bmp", frame_ask);
        for (int n = 0; n < cubie_looks; ++n) cubie_textures[n] = load_texture(cubie_look(n), cubie_ask);
        return true;
    } catch (const support::error& e) {
        setup_failure = e.text();
        setup_failure_kind = e.failure();
    } catch (const std::exception& e) {
        setup_failure = e.what();
    }
    return false;
}

}  // namespace initialize

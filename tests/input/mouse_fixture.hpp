// Shared set-up for the mouse tests: the puzzle in its starting state on a
// device that keeps the cubie buffers, the camera at its start view, and
// the geometric checks that tell where each cubie is shown.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "d3d/headless/headless_device.hpp"
#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "input/mouse.hpp"
#include "input/mouse_blocks.hpp"
#include "model/flash_rotate.hpp"
#include "model/model_fixture.hpp"
#include "input/camera.hpp"

namespace mouse_test {

struct point {
    double x, y, z;
};

// The place of position p = 9a + 3b + c: (2 - 2a, 2 - 2c, 2 - 2b), the
// layout cube.dat is made with.
inline point place_of(int p) {
    const int a = p / 9, b = (p / 3) % 3, c = p % 3;
    return {2.0 - 2 * a, 2.0 - 2 * c, 2.0 - 2 * b};
}

using model_test::cubie_list;
using model_test::position_map_values;
using model_test::slice_positions;

// Every cubie an axis-aligned cube of 12 triangles, half-width 0.9, centred
// on the place of its own number.
inline void build_test_cube() {
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (int n = 0; n < 27; ++n) {
        const point c = place_of(n);
        int v = 0;
        for (const auto& f : faces) {
            for (int corner : {f[0], f[1], f[2], f[0], f[2], f[3]}) {
                geometry_data::cube_vertex& r = geometry_data::cube_vertices(v++, n);
                r.x = static_cast<float>(c.x + ((corner & 4) ? 0.9 : -0.9));
                r.y = static_cast<float>(c.y + ((corner & 2) ? 0.9 : -0.9));
                r.z = static_cast<float>(c.z + ((corner & 1) ? 0.9 : -0.9));
                r.diffuse = 0xFF000000u | static_cast<uint32_t>(n);
            }
        }
    }
}

// A cubie's centre: the middle of the box around its 36 vertices (the box
// of a cube turned by whole quarter turns is the cube itself).
inline point centre_of(int cubie) {
    point lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (int v = 0; v < 36; ++v) {
        const auto& r = geometry_data::cube_vertices(v, cubie);
        lo = {std::fmin(lo.x, r.x), std::fmin(lo.y, r.y), std::fmin(lo.z, r.z)};
        hi = {std::fmax(hi.x, r.x), std::fmax(hi.y, r.y), std::fmax(hi.z, r.z)};
    }
    return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
}

// The mean of a cubie's 36 vertices: a point fixed to the cubie that turns
// with it, at any angle.
inline point mean_of(int cubie) {
    point m{0, 0, 0};
    for (int v = 0; v < 36; ++v) {
        const auto& r = geometry_data::cube_vertices(v, cubie);
        m = {m.x + r.x / 36.0, m.y + r.y / 36.0, m.z + r.z / 36.0};
    }
    return m;
}

// The slice family's axis (0 x, 1 y, 2 z) and the angle one step with
// factor +1 turns it by: -9 degrees about x and z, +9 about y.
inline int axis_of(int slice) { return slice < 3 ? 0 : slice < 6 ? 1 : 2; }
inline double step_radians(int slice) {
    const double step = 3.14159265358979323846 / 20;
    return axis_of(slice) == 1 ? step : -step;
}

inline point rotate(const point& p, int axis, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    switch (axis) {
    case 0: return {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
    case 1: return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
    default: return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
    }
}

inline double distance(const point& a, const point& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Float rounding over a few hundred steps stays far below this.
inline constexpr double place_tolerance = 1e-4;

// Where each cubie is shown, as the turn state says it should be: those of
// the selected slice turned by turn_steps steps in turn_direction about its
// axis from the places of their positions, every other one at its place.
// Empty when that holds, else the first cubie that is elsewhere.
inline std::string misplaced_cubie() {
    const int slice = flash_rotate::selected_slice;
    const std::vector<int>& in_slice = slice_positions()[static_cast<std::size_t>(slice)];
    const int signed_steps = flash_rotate::turn_steps * flash_rotate::turn_direction;
    for (int p = 0; p < 27; ++p) {
        point expected = place_of(p);
        bool turning = false;
        for (int q : in_slice) turning = turning || q == p;
        if (turning) expected = rotate(expected, axis_of(slice), signed_steps * step_radians(slice));
        const int cubie = flash_rotate::position_map[p];
        const point shown = mean_of(cubie);
        if (distance(shown, expected) > place_tolerance)
            return "cubie " + std::to_string(cubie) + " at position " + std::to_string(p) + " is shown at (" +
                   std::to_string(shown.x) + ", " + std::to_string(shown.y) + ", " + std::to_string(shown.z) +
                   "), expected (" + std::to_string(expected.x) + ", " + std::to_string(expected.y) + ", " +
                   std::to_string(expected.z) + ")";
    }
    return {};
}

inline std::vector<int> identity_map() {
    std::vector<int> out;
    for (int p = 0; p < 27; ++p) out.push_back(p);
    return out;
}

// Everything a mouse event can change, to compare before and after.
struct game_state {
    std::vector<int> map, cubies;
    float angle_x, angle_y, angle_z;
    int16_t slice, steps, direction, sign, azimuth;
    double elevation;
    std::array<float, 6> camera;
    std::vector<float> vertices;
    float last_x, last_y;
    bool operator==(const game_state&) const = default;
};

inline game_state capture() {
    game_state s{position_map_values(),
                 cubie_list(),
                 flash_rotate::step_angle_x,
                 flash_rotate::step_angle_y,
                 flash_rotate::step_angle_z,
                 flash_rotate::selected_slice,
                 flash_rotate::turn_steps,
                 flash_rotate::turn_direction,
                 flash_rotate::step_sign,
                 camera::camera_azimuth,
                 camera::camera_elevation,
                 {camera::eye_position.x, camera::eye_position.y, camera::eye_position.z,
                  camera::look_target.x, camera::look_target.y, camera::look_target.z},
                 {},
                 mouse::last_mouse_x,
                 mouse::last_mouse_y};
    for (int n = 0; n < 27; ++n)
        for (int v = 0; v < 36; ++v) {
            const auto& r = geometry_data::cube_vertices(v, n);
            s.vertices.insert(s.vertices.end(), {r.x, r.y, r.z});
        }
    return s;
}

// The device and the objects above it, made as set-up makes them on the
// back end installed.
inline void make_windowed_device() {
    initialize::dx_root = d3d::create_dx_root();
    initialize::direct3d_object = initialize::dx_root->Direct3DCreate();
    // A windowed device: nothing to cover, no windowing layer needed.
    d3d::D3DPRESENT_PARAMETERS& p = initialize::present_params;
    p = {};
    p.BackBufferWidth = 1024;
    p.BackBufferHeight = 768;
    p.BackBufferFormat = d3d::D3DFMT_R5G6B5;
    p.Windowed = 1;
    initialize::device = initialize::direct3d_object->CreateDevice(
        d3d::D3DADAPTER_DEFAULT, d3d::D3DDEVTYPE_HAL, 1, d3d::D3DCREATE_SOFTWARE_VERTEXPROCESSING, p);
}

// The recording device, made as set-up makes it, for the slices to turn on.
inline std::shared_ptr<d3d::headless::recorder> make_recording_device() {
    auto recorder = d3d::headless::install();
    make_windowed_device();
    return recorder;
}

// Fresh modules, the test cube on a fresh device, the identity map, slice 0
// selected and the camera at its start view (azimuth 310, elevation 0.5).
class mouse_fixture : public model_test::model_fixture {
protected:
    void SetUp() override {
        model_test::model_fixture::SetUp();
        recorder_ = make_recording_device();
        build_test_cube();
        for (int n = 0; n < 27; ++n) geometry_data::refresh_cubie_buffer(n);
        flash_rotate::turn_steps = 0;
        select(0);
        camera::camera_elevation = 0.5;
        camera::camera_azimuth = 310;
        camera::place_camera();
    }
    void TearDown() override {
        model_test::model_fixture::TearDown();
        d3d::install_backend(nullptr);
    }

    // A mouse-move event (mx, my) twips away from the last position.
    static void move_by(int16_t button, float mx, float my) {
        mouse::track_mouse(button, mouse::last_mouse_x + mx, mouse::last_mouse_y + my);
    }

    // Puts the last pointer position where a press would.
    static void press_at(float x, float y) { mouse::mouse_down_event(1, 0, x, y); }

    // Vertex buffers made since set-up: nine per step of a slice.
    long long buffers_made() const { return static_cast<long long>(recorder_->count("CreateVertexBuffer")) - 27; }

    std::shared_ptr<d3d::headless::recorder> recorder_;
};

}  // namespace mouse_test

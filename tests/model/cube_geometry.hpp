// A generated puzzle for the turning tests: cubie n an axis-aligned box of 12
// triangles at the place of position n, spacing 2, centred on the origin,
// the layers a (x), b (z), c (y) counted from the positive end; plus marks
// in the slots the game never uses, so that any write to them shows.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "graphics/geometry_data.hpp"

namespace model_test {

struct point {
    double x, y, z;
};

inline constexpr float box_half_size = 0.9f;

// Where position p = 9a + 3b + c sits: (2 - 2a, 2 - 2c, 2 - 2b).
inline point place_of(int position) {
    const int a = position / 9;
    const int b = (position / 3) % 3;
    const int c = position % 3;
    return {2.0 - 2 * a, 2.0 - 2 * c, 2.0 - 2 * b};
}

// The loader's texture coordinates by vertex index.
inline float tu_of(int v) { return (v % 4) >= 2 ? -1.0f : 0.0f; }
inline float tv_of(int v) { return (v % 2) == 1 ? -1.0f : 0.0f; }

// A colour of its own for every record, so that nothing can be mistaken.
inline uint32_t colour_of(int v, int c) { return 0xFF000000u | (static_cast<uint32_t>(c) << 8) | static_cast<uint32_t>(v); }

inline geometry_data::cube_vertex mark(int v, int c) {
    return {100.0f + static_cast<float>(v), 200.0f + static_cast<float>(c), -300.0f, 0xDEADBEEFu, 0x12345678u, 0.25f, 0.75f};
}

// Fills cube_vertices with the 27 boxes and marks slot 36 and cubie 27.
inline void load_boxes() {
    // Corners by bits (x, y, z), + for 1; each face as two triangles.
    static constexpr int faces[6][4] = {
        {0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3},
    };
    for (int c = 0; c < 27; ++c) {
        const point centre = place_of(c);
        int v = 0;
        for (const auto& face : faces) {
            for (int corner : {face[0], face[1], face[2], face[0], face[2], face[3]}) {
                const float x = static_cast<float>(centre.x) + ((corner & 4) ? box_half_size : -box_half_size);
                const float y = static_cast<float>(centre.y) + ((corner & 2) ? box_half_size : -box_half_size);
                const float z = static_cast<float>(centre.z) + ((corner & 1) ? box_half_size : -box_half_size);
                geometry_data::cube_vertices(v, c) = {x, y, z, colour_of(v, c), 0, tu_of(v), tv_of(v)};
                ++v;
            }
        }
        geometry_data::cube_vertices(36, c) = mark(36, c);
    }
    for (int v = 0; v < 37; ++v) geometry_data::cube_vertices(v, 27) = mark(v, 27);
}

inline point centre_of(int cubie) {
    point sum{0, 0, 0};
    for (int v = 0; v < 36; ++v) {
        const geometry_data::cube_vertex& r = geometry_data::cube_vertices(v, cubie);
        sum.x += r.x;
        sum.y += r.y;
        sum.z += r.z;
    }
    return {sum.x / 36, sum.y / 36, sum.z / 36};
}

// The smallest and largest coordinate along each axis of a cubie.
struct extent {
    point low, high;
};

inline extent extent_of(int cubie) {
    extent e{{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
    for (int v = 0; v < 36; ++v) {
        const geometry_data::cube_vertex& r = geometry_data::cube_vertices(v, cubie);
        e.low = {std::fmin(e.low.x, r.x), std::fmin(e.low.y, r.y), std::fmin(e.low.z, r.z)};
        e.high = {std::fmax(e.high.x, r.x), std::fmax(e.high.y, r.y), std::fmax(e.high.z, r.z)};
    }
    return e;
}

inline bool same_bytes(const geometry_data::cube_vertex& a, const geometry_data::cube_vertex& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Everything but a record's position, byte for byte.
inline bool same_look(const geometry_data::cube_vertex& a, const geometry_data::cube_vertex& b) {
    return a.diffuse == b.diffuse && a.specular == b.specular && std::memcmp(&a.tu, &b.tu, sizeof a.tu) == 0 &&
           std::memcmp(&a.tv, &b.tv, sizeof a.tv) == 0;
}

using vertex_store = decltype(geometry_data::module_state::cube_vertices);

}  // namespace model_test

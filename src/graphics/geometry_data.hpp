// The geometry module: the vertex records of the 27 cubies and of the
// full-screen overlay quad, the reading of cube.dat and the building of the
// overlay.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/number_reader.hpp"
#include "support/checked_array.hpp"
#include "support/lasting.hpp"

namespace geometry_data {

// A lit, transformed-by-the-device vertex: format 450, 28 bytes.
struct cube_vertex {
    float x, y, z;
    uint32_t diffuse;   // ARGB
    uint32_t specular;  // always 0
    float tu, tv;
};
static_assert(sizeof(cube_vertex) == 28);

// A pre-transformed screen vertex: format 452, 32 bytes.
struct screen_vertex {
    float sx, sy, sz, rhw;
    uint32_t diffuse;
    uint32_t specular;
    float tu, tv;
};
static_assert(sizeof(screen_vertex) == 32);

inline constexpr uint32_t cube_vertex_format = 450;    // XYZ | DIFFUSE | SPECULAR | TEX1
inline constexpr uint32_t screen_vertex_format = 452;  // XYZRHW | DIFFUSE | SPECULAR | TEX1
inline constexpr int vertices_per_cubie = 36;
inline constexpr int cubie_count = 27;
inline constexpr uint32_t cubie_buffer_bytes = vertices_per_cubie * sizeof(cube_vertex);  // 1008
inline constexpr uint32_t overlay_buffer_bytes = 192;

// The module's state, value-initialised: all zero, as at process start.
struct module_state {
    // Vertex v of cubie c at (v, c), v running fastest: slots 0..36 of one
    // cubie are contiguous. Slot 36 of every cubie and all of cubie 27 stay
    // zero.
    support::checked_array2<cube_vertex, 37, 28> cube_vertices{};
    // The overlay quad's strip; record 4 stays zero.
    support::checked_array<screen_vertex, 5> overlay_vertices{};
};

extern support::lasting<module_state> state;

constinit inline support::checked_array2<cube_vertex, 37, 28>& cube_vertices = state.value.cube_vertices;
constinit inline support::checked_array<screen_vertex, 5>& overlay_vertices = state.value.overlay_vertices;

cube_vertex make_cube_vertex(float x, float y, float z, uint32_t diffuse, uint32_t specular, float tu, float tv);
screen_vertex make_screen_vertex(float sx, float sy, float sz, float rhw, uint32_t diffuse, uint32_t specular,
                                 float tu, float tv);

// Reads the 3,888 values of a cube file from `source` into cube_vertices,
// with the texture coordinates by vertex index, pumping pending window
// events after each record. Raises, naming `name`, the record and the field,
// on a value that is missing, not a number or out of range.
void read_cube_vertices(const std::string& name, number_reader::block_source source);

// Reads cube.dat, resets the position map, makes the 27 cubie buffers and the
// overlay buffer, then selects the starting slice. Raises on any failure.
void load_cube_geometry();

// Fills overlay_vertices records 0 to 3: the whole 1024x768 back buffer.
void build_overlay();

// The buffer contract: a new 1,008-byte buffer (usage 0, format 450, default
// pool) for cubie c in cubie_buffers(c), releasing the one it replaces, then
// filled by one upload of the cubie's 36 records.
void refresh_cubie_buffer(long long c);

// Zeroes this module's state (as at process start).
void reset_module_state();

}  // namespace geometry_data

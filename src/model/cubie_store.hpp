// The cubie store: all that turning a slice needs of the cubies' drawing
// data, declared here by the cube model and provided by the graphics side
// (graphics/cubie_buffer.cpp, over geometry_data::cube_vertices and the
// buffer contract). The model calls nothing else of graphics, and graphics
// reaches the model only through flash_rotate.hpp, so the two rooms meet
// in one direction.
#pragma once

namespace cubie_store {

inline constexpr int vertices_per_cubie = 36;

// The stored coordinates of one vertex, which a step turns in place.
struct vertex_place {
    float& x;
    float& y;
    float& z;
};

// Vertex v of cubie c as it is stored for drawing. Raises the subscript
// error for a vertex or cubie outside the store.
vertex_place vertex(long long v, long long c);

// Gives cubie c a new vertex buffer filled from its stored vertices,
// releasing the one it replaces.
void refresh_buffer(long long c);

}  // namespace cubie_store

// The buffer contract shared by loading and turning: every cubie buffer is
// made new and filled in one upload from the cubie's records. Also the
// cubie store the cube model turns its slices through.
#include "d3d/d3d8.hpp"
#include "d3d/result.hpp"
#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "model/cubie_store.hpp"

namespace geometry_data {

void refresh_cubie_buffer(long long c) {
    cube_vertex& first = cube_vertices(0, c);  // tests the cubie number
    if (!initialize::device) d3d::raise(d3d::D3DERR_INVALIDCALL, "no device to make a cubie buffer on");
    initialize::cubie_buffers[c] = initialize::device->CreateVertexBuffer(cubie_buffer_bytes, 0, cube_vertex_format,
                                                                          d3d::D3DPOOL_DEFAULT);
    d3d::D3DVertexBuffer8SetData(*initialize::cubie_buffers[c], 0, cubie_buffer_bytes, 0, &first);
}

}  // namespace geometry_data

namespace cubie_store {

static_assert(vertices_per_cubie == geometry_data::vertices_per_cubie);

vertex_place vertex(long long v, long long c) {
    geometry_data::cube_vertex& stored = geometry_data::cube_vertices(v, c);
    return {stored.x, stored.y, stored.z};
}

void refresh_buffer(long long c) { geometry_data::refresh_cubie_buffer(c); }

}  // namespace cubie_store

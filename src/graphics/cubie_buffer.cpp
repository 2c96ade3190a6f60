// The buffer contract shared by loading and turning: every cubie buffer is
// made new and filled in one upload from the cubie's records.
#include "graphics/api/d3dx8_math.hpp"
#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"

namespace geometry_data {

void refresh_cubie_buffer(long long c) {
    cube_vertex& first = cube_vertices(0, c);  // tests the cubie number
    if (!initialize::device) throw support::error(d3d::D3DERR_INVALIDCALL, "no device to make a cubie buffer on");
    initialize::cubie_buffers[c] = initialize::device->CreateVertexBuffer(cubie_buffer_bytes, 0, cube_vertex_format,
                                                                          d3d::D3DPOOL_DEFAULT);
    d3d::D3DVertexBuffer8SetData(*initialize::cubie_buffers[c], 0, cubie_buffer_bytes, 0, &first);
}

}  // namespace geometry_data

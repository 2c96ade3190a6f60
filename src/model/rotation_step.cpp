// One 9-degree step of the selected slice: its cubies' vertices are turned in
// place about the axes through the origin, then each of the nine cubies gets
// a new vertex buffer filled from its turned vertices.
#include <cmath>
#include <cstdint>

#include "model/cubie_store.hpp"
#include "model/flash_rotate.hpp"
#include "support/convert.hpp"

namespace flash_rotate {
namespace {

struct sine_cosine {
    double sin;
    double cos;
};

// The step's angle about one axis: the factor times the step angle, in float.
// An axis the selected slice does not turn about has the plain number 0 for
// its angle, which no factor gives a sign, so its sine is +0 and its cosine 1.
sine_cosine step_about(int16_t factor, float angle) {
    if (angle == 0.0f) return {0.0, 1.0};
    const double a = static_cast<float>(factor) * angle;
    return {std::sin(a), std::cos(a)};
}

}  // namespace

void rotate_slice_step(const int16_t& p, const int16_t& q, const int16_t& r) {
    const sine_cosine a = step_about(p, step_angle_x);
    const sine_cosine b = step_about(q, step_angle_y);
    const sine_cosine c = step_about(r, step_angle_z);

    // About x by A, then about y by B, then about z by C; in double, each
    // result stored to the nearest float.
    for (int v = 0; v < cubie_store::vertices_per_cubie; ++v) {
        for (int i = 0; i < 9; ++i) {
            const cubie_store::vertex_place vertex = cubie_store::vertex(v, slice_cubies[i]);
            const double x = vertex.x;
            const double y = vertex.y;
            const double z = vertex.z;
            const double y1 = y * a.cos - z * a.sin;
            const double z1 = y * a.sin + z * a.cos;
            const double x1 = x * b.cos + z1 * b.sin;
            const double z2 = z1 * b.cos - x * b.sin;
            const double x2 = x1 * c.cos - y1 * c.sin;
            const double y2 = x1 * c.sin + y1 * c.cos;
            vertex.x = support::to_float(x2);
            vertex.y = support::to_float(y2);
            vertex.z = support::to_float(z2);
        }
    }

    // Only once every vertex is turned: nine new buffers, the old ones released.
    for (int i = 0; i < 9; ++i) cubie_store::refresh_buffer(slice_cubies[i]);
}

}  // namespace flash_rotate

// The half-pixel shift the Direct3D 9 device draws with: a projected point
// lands half a pixel up and left of where the projection alone puts it,
// and screen vertices move by the same, whole vertices from the first
// byte given.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/matrix_point.hpp"
#include "d3d/d3d9/half_pixel.hpp"
#include "d3d/d3dx8_math.hpp"

namespace {

using namespace d3d;

TEST(half_pixel, a_projected_point_lands_half_a_pixel_up_and_left) {
    D3DMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 3.1415927f / 4.0f, 1.0f, 0.1f, 500.0f);
    const D3DMATRIX shifted = d3d9::with_half_pixel_shift(projection, 1024, 768);
    const auto pixel = [](const test_support::clip_point& c) {
        return std::vector<double>{(c.x / c.w + 1) / 2 * 1024, (1 - c.y / c.w) / 2 * 768, c.z / c.w};
    };
    for (const D3DVECTOR p : {D3DVECTOR{0, 0, 5}, D3DVECTOR{1.5f, -2, 9}, D3DVECTOR{-3, 1, 40}}) {
        const auto before = pixel(test_support::transform_point(p, projection));
        const auto after = pixel(test_support::transform_point(p, shifted));
        EXPECT_NEAR(after[0], before[0] - 0.5, 1e-3);
        EXPECT_NEAR(after[1], before[1] - 0.5, 1e-3);
        EXPECT_NEAR(after[2], before[2], 1e-6);  // depth as it was
    }
}

TEST(half_pixel, screen_vertices_move_whole_from_the_first_byte_given) {
    struct vertex {
        float x, y, z, rhw;
        uint32_t diffuse, specular;
        float u, v;
    };
    std::vector<vertex> quad = {{0, 0, 0, 1, 7, 0, 0, 0}, {0, 768, 0, 1, 7, 0, 0, 1}, {1024, 0, 0.5f, 1, 7, 0, 1, 0}};
    // Two vertices and the first eight bytes of the third: its x and y.
    const size_t bytes = 2 * sizeof(vertex) + 8;
    d3d9::shift_screen_vertices(reinterpret_cast<uint8_t*>(quad.data()), bytes, sizeof(vertex));
    const float want[3][2] = {{-0.5f, -0.5f}, {-0.5f, 767.5f}, {1023.5f, -0.5f}};
    for (size_t i = 0; i < quad.size(); ++i) {
        EXPECT_EQ(quad[i].x, want[i][0]) << i;
        EXPECT_EQ(quad[i].y, want[i][1]) << i;
        EXPECT_EQ(quad[i].diffuse, 7u) << "only x and y move";
    }
    EXPECT_EQ(quad[2].z, 0.5f);
    // Fewer bytes than a vertex's x and y: nothing moves.
    d3d9::shift_screen_vertices(reinterpret_cast<uint8_t*>(quad.data()), 7, sizeof(vertex));
    EXPECT_EQ(quad[0].x, -0.5f);
}

}  // namespace

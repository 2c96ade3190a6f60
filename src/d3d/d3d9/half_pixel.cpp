#include "d3d/d3d9/half_pixel.hpp"

#include <cstring>

#include "d3d/d3dx8_math.hpp"

namespace d3d::d3d9 {

D3DMATRIX with_half_pixel_shift(const D3DMATRIX& projection, int target_width, int target_height) {
    // In clip space the shift is w times the one in normalised coordinates,
    // where a pixel is 2/width wide and y runs up.
    D3DMATRIX shift{};
    D3DXMatrixIdentity(&shift);
    shift.m[3][0] = -2.0f * half_pixel / static_cast<float>(target_width);
    shift.m[3][1] = 2.0f * half_pixel / static_cast<float>(target_height);
    return multiply(projection, shift);
}

void shift_screen_vertices(uint8_t* vertices, size_t count, uint32_t stride) {
    for (size_t at = 0; at + 2 * sizeof(float) <= count; at += stride) {
        float xy[2];
        std::memcpy(xy, vertices + at, sizeof xy);
        xy[0] -= half_pixel;
        xy[1] -= half_pixel;
        std::memcpy(vertices + at, xy, sizeof xy);
    }
}

}  // namespace d3d::d3d9

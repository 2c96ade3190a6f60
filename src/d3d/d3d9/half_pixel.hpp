// Where Direct3D 9 and OpenGL put a pixel's centre differ by half a pixel:
// on integers there, on halves here. The Direct3D 9 device draws what the
// OpenGL one draws by moving everything it rasterises half a pixel up and
// to the left: screen vertices (x, y in pixels) directly, the rest through
// the projection.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3d/d3d8.hpp"

namespace d3d::d3d9 {

inline constexpr float half_pixel = 0.5f;

// The projection followed by the shift on a target of this size: a point
// that lands on pixel (x, y) lands on (x - 0.5, y - 0.5).
D3DMATRIX with_half_pixel_shift(const D3DMATRIX& projection, int target_width, int target_height);

// Screen vertices of `stride` bytes (x, y first, as floats) shifted in
// place, `count` bytes of them from a vertex's start.
void shift_screen_vertices(uint8_t* vertices, size_t count, uint32_t stride);

}  // namespace d3d::d3d9

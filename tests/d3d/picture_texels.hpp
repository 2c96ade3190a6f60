// Reading a loaded picture's texels as the devices read them: the bytes of
// d3d::picture::texels, bytes_per_texel() a texel, little-endian, rows top
// first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3d/picture.hpp"

namespace test_support {

// The texel's value in the picture's format.
inline uint32_t texel_of(const d3d::picture& pic, uint32_t x, uint32_t y) {
    const uint32_t bpp = pic.bytes_per_texel();
    const uint8_t* p = pic.texels.data() + (static_cast<size_t>(y) * pic.width + x) * bpp;
    return bpp == 4 ? uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24
                    : uint32_t{p[0]} | uint32_t{p[1]} << 8;
}

// The texel widened to A8R8G8B8 (R5G6B5's 5 and 6-bit channels by bit
// replication, alpha 255).
inline uint32_t argb_of(const d3d::picture& pic, uint32_t x, uint32_t y) {
    const uint32_t v = texel_of(pic, x, y);
    auto widen5 = [](uint32_t c) { return (c << 3) | (c >> 2); };
    auto widen6 = [](uint32_t c) { return (c << 2) | (c >> 4); };
    if (pic.format != d3d::D3DFMT_R5G6B5) return v;
    return 0xFF000000u | widen5(v >> 11) << 16 | widen6((v >> 5) & 0x3F) << 8 | widen5(v & 0x1F);
}

}  // namespace test_support

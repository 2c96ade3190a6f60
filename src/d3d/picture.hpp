// The picture loader behind CreateTextureFromFileEx, shared by every device
// so that a picture loads, scales, keys and fails the same way on each.
// BMP files only, read, converted and stretched by SDL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d3d/d3d8.hpp"

namespace d3d {

// A loaded picture in one of the texture formats: R5G6B5 (two bytes a
// texel) or A8R8G8B8 (four bytes). Rows run
// top first with no padding; each texel is its format's value, little-endian.
struct picture {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = D3DFMT_UNKNOWN;
    std::vector<uint8_t> texels;

    uint32_t bytes_per_texel() const;
};

struct picture_request {
    int32_t width = D3DX_DEFAULT;  // D3DX_DEFAULT or 0: the file's own
    int32_t height = D3DX_DEFAULT;
    uint32_t format = D3DFMT_UNKNOWN;  // D3DFMT_UNKNOWN: the file's own
    uint32_t filter = D3DX_FILTER_POINT;
    uint32_t colour_key = 0;  // A8R8G8B8; 0 means none

    bool operator==(const picture_request&) const = default;
};

// Loads the BMP at path, scaled to the size asked with the filter asked
// (point: nearest texel; linear: bilinear), texels whose RGB equals the
// key's RGB made transparent black, in the format asked; the file's own
// format is A8R8G8B8.
//
// A missing or unopenable file raises D3DERR_NOTFOUND; a file that is not a
// readable BMP (truncated, corrupt, absurd size) raises D3DXERR_INVALIDDATA;
// an impossible request raises D3DERR_INVALIDCALL. The text names the file.
picture load_picture(const std::string& path, const picture_request& request);

// The same from the bytes of a picture file in memory; `name` stands for the
// file in the error texts.
picture load_picture_from_memory(const void* data, std::size_t size, const std::string& name,
                                 const picture_request& request);

// Mip levels a texture of this size gets when asked for mip_levels
// (D3DX_DEFAULT or 0: the full chain down to 1x1).
uint32_t texture_levels(int32_t mip_levels, uint32_t width, uint32_t height);

bool format_has_alpha(uint32_t format);

}  // namespace d3d

// The checks the picture loader's fuzzer makes of one input, shared with
// the test that runs every seed and every input that ever failed: the bytes
// loaded from memory as the game asks for its pictures (the frame in its
// own size and format with the blue colour key, a cubie picture at 128x128
// in R5G6B5 filtered linearly). Any failure must be the 3D layer's error
// naming the file; a picture that loads must be the size and format asked,
// with all its texels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "d3d/call_rules.hpp"
#include "d3d/picture.hpp"
#include "support/error.hpp"

namespace fuzz_checks {
namespace picture {

inline std::string finding_for(const uint8_t* data, size_t size, const d3d::picture_request& request) {
    try {
        const d3d::picture p = d3d::load_picture_from_memory(data, size, "fuzz.bmp", request);
        if (p.width == 0 || p.height == 0 || p.width > d3d::max_side || p.height > d3d::max_side)
            return "a picture of " + std::to_string(p.width) + "x" + std::to_string(p.height) + " loaded";
        if (request.width > 0 && (p.width != static_cast<uint32_t>(request.width) ||
                                  p.height != static_cast<uint32_t>(request.height)))
            return "a picture not of the size asked";
        // No picture file codes more than 8 pixels a byte stored plainly, or
        // 255 in two bytes run-length coded: a picture of its own size
        // larger than that came from a header, not from pixels.
        if (request.width == d3d::D3DX_DEFAULT && static_cast<uint64_t>(p.width) * p.height > uint64_t{128} * size)
            return "a picture of " + std::to_string(p.width) + "x" + std::to_string(p.height) + " from " +
                   std::to_string(size) + " bytes";
        if (request.format != d3d::D3DFMT_UNKNOWN && p.format != request.format)
            return "a picture not in the format asked";
        if (p.texels.size() != static_cast<size_t>(p.width) * p.height * p.bytes_per_texel())
            return "a picture whose texels do not fill it";
    } catch (const support::error& e) {
        if (e.text().find("\"fuzz.bmp\"") == std::string::npos)
            return "an error that does not name the file: " + e.text();
    }
    return {};
}

// What is wrong with the loader on this input; empty when nothing is.
inline std::string finding_for(const uint8_t* data, size_t size) {
    std::string f = finding_for(data, size,
                                {d3d::D3DX_DEFAULT, d3d::D3DX_DEFAULT, d3d::D3DFMT_UNKNOWN, d3d::D3DX_FILTER_POINT,
                                 0x000000FF});
    if (f.empty()) f = finding_for(data, size, {128, 128, d3d::D3DFMT_R5G6B5, d3d::D3DX_FILTER_LINEAR, 0});
    return f;
}

}  // namespace picture
}  // namespace fuzz_checks

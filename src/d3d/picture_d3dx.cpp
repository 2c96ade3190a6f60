/*
 * Turns a picture file into a texture for one kind of device: the device and arguments are
 * checked, the picture is taken from those read ahead or read on the spot, and the stored maker
 * builds the texture.
 */
#include "d3d/picture_d3dx.hpp"

#include <cstdint>
#include <memory>
#include <string>

#include "d3d/call_rules.hpp"
#include "d3d/result.hpp"

namespace d3d {

std::shared_ptr<IDirect3DTexture8> picture_d3dx::CreateTextureFromFileEx(IDirect3DDevice8& device,
                                                                         const std::string& path, int32_t width,
                                                                         int32_t height, int32_t mip_levels,
                                                                         uint32_t usage, uint32_t format,
                                                                         uint32_t pool, uint32_t filter,
                                                                         uint32_t mip_filter, uint32_t colour_key,
                                                                         void* /*source_info*/, void* /*palette*/) {
    if (!mine_(device)) raise(D3DERR_INVALIDCALL, "CreateTextureFromFileEx: the device is not " + kind_);
    check_texture_request(width, height, mip_levels, usage, format, pool, filter, mip_filter);
    // Taking removes a picture read ahead, so both checks come first: a refused call leaves it
    // waiting.
    return make_(device, ahead_.take(path, {width, height, format, filter, colour_key}));
}

void picture_d3dx::ReadAheadFromFileEx(const std::string& path, int32_t width, int32_t height, uint32_t format,
                                       uint32_t filter, uint32_t colour_key) {
    // A later create call gets this picture only if the path and all five values are equal;
    // another filter alone means a fresh read.
    ahead_.start(path, {width, height, format, filter, colour_key});
}

void picture_d3dx::ForgetReadAhead() { ahead_.forget(); }

}  // namespace d3d

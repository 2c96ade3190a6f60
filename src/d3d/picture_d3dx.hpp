// The picture-loading helper (D3DX8) both drawing devices share: the shared
// picture loader, reading ahead when asked, then a texture made by the
// device from the picture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "d3d/d3d8.hpp"
#include "d3d/picture.hpp"
#include "d3d/picture_read_ahead.hpp"

namespace d3d {

// Whether a device is of the helper's kind, and its texture of a loaded
// picture.
using device_test = std::function<bool(const IDirect3DDevice8& device)>;
using texture_maker = std::function<std::shared_ptr<IDirect3DTexture8>(IDirect3DDevice8& device, const picture& pic)>;

class picture_d3dx final : public D3DX8 {
public:
    // A device of another kind raises D3DERR_INVALIDCALL, "the device is
    // not <kind>", before any picture is read.
    picture_d3dx(std::string kind, device_test mine, texture_maker make)
        : kind_(std::move(kind)), mine_(std::move(mine)), make_(std::move(make)) {}

    std::shared_ptr<IDirect3DTexture8> CreateTextureFromFileEx(IDirect3DDevice8& device, const std::string& path,
                                                               int32_t width, int32_t height, int32_t mip_levels,
                                                               uint32_t usage, uint32_t format, uint32_t pool,
                                                               uint32_t filter, uint32_t mip_filter,
                                                               uint32_t colour_key, void* source_info,
                                                               void* palette) override;
    void ReadAheadFromFileEx(const std::string& path, int32_t width, int32_t height, uint32_t format,
                             uint32_t filter, uint32_t colour_key) override;
    void ForgetReadAhead() override;

private:
    std::string kind_;
    device_test mine_;
    texture_maker make_;
    picture_read_ahead ahead_;
};

}  // namespace d3d

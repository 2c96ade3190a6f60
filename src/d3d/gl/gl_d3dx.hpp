// The picture-loading helper (D3DX8) on OpenGL: the shared picture loader,
// reading ahead when asked, then a texture of the OpenGL device's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "d3d/d3d8.hpp"
#include "d3d/picture_read_ahead.hpp"

namespace d3d::gl {

class gl_d3dx final : public D3DX8 {
public:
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
    picture_read_ahead ahead_;
};

}  // namespace d3d::gl

// The root object (DirectX8) and the picture-loading helper (D3DX8) on
// OpenGL.
#pragma once

#include <memory>
#include <string>

#include "graphics/api/d3d8.hpp"
#include "graphics/api/gl/gl_direct3d.hpp"

namespace d3d::gl {

// Keeps the window hooks for the whole life of the root and passes them to the Direct3D objects it
// makes.
class gl_root final : public DirectX8 {
public:
    explicit gl_root(window_hooks hooks) : hooks_(std::move(hooks)) {}
    // hooks_ is not moved from, so a second call still has them and returns a separate object
    // owned by the caller.
    std::shared_ptr<IDirect3D8> Direct3DCreate() override { return std::make_shared<gl_direct3d>(hooks_); }

private:
    window_hooks hooks_;
};

// Has no fields: whatever a load needs, the device included, comes in with the call.
class gl_d3dx final : public D3DX8 {
public:
    std::shared_ptr<IDirect3DTexture8> CreateTextureFromFileEx(IDirect3DDevice8& device, const std::string& path,
                                                               int32_t width, int32_t height, int32_t mip_levels,
                                                               uint32_t usage, uint32_t format, uint32_t pool,
                                                               uint32_t filter, uint32_t mip_filter,
                                                               uint32_t colour_key, void* source_info,
                                                               void* palette) override;
};

}  // namespace d3d::gl

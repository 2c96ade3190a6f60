// IDirect3D8 on Direct3D 9: the checks that a device drawing as the game
// needs can be made (CheckDeviceType, CheckDeviceFormat for the target,
// the depth surface and both texture formats, CheckDepthStencilMatch,
// CheckDeviceFormatConversion for the stretch into the back buffer, and
// textures of any size), and CreateDevice on the SDL window the handle
// names. CreateDevice raises D3DERR_NOTAVAILABLE naming the first check that
// fails, so that the OpenGL device can be tried instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "d3d/d3d9/d3d9_library.hpp"
#include "d3d/backend.hpp"

namespace d3d::d3d9 {

class d3d9_direct3d final : public IDirect3D8 {
public:
    // prefer_ex false: the plain Direct3D 9 object, whose devices get lost.
    explicit d3d9_direct3d(window_hooks hooks, bool prefer_ex = true);

    HRESULT CheckDeviceFormat(uint32_t adapter, uint32_t device_type, uint32_t adapter_format, uint32_t usage,
                              uint32_t resource_type, uint32_t check_format) override;
    std::shared_ptr<IDirect3DDevice8> CreateDevice(uint32_t adapter, uint32_t device_type, uint32_t focus_window,
                                                   uint32_t behaviour_flags, D3DPRESENT_PARAMETERS& params) override;

    // What this adapter lacks for the game's device, "" when nothing: asked
    // once, when the object is made.
    const std::string& shortfall() const { return lacking_; }

private:
    bool has_depth();

    window_hooks hooks_;
    direct3d9 d3d_;
    D3DFORMAT desktop_ = ::D3DFMT_X8R8G8B8;
    std::string lacking_;
};

}  // namespace d3d::d3d9

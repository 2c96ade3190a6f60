// IDirect3D8 on OpenGL: CheckDeviceFormat from the format probe, and
// CreateDevice on the SDL window the handle names.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "d3d/d3d8.hpp"
#include "d3d/gl/gl_format_probe.hpp"
#include "d3d/backend.hpp"

namespace d3d::gl {

class gl_direct3d final : public IDirect3D8 {
public:
    explicit gl_direct3d(window_hooks hooks) : hooks_(std::move(hooks)) {}

    HRESULT CheckDeviceFormat(uint32_t adapter, uint32_t device_type, uint32_t adapter_format, uint32_t usage,
                              uint32_t resource_type, uint32_t check_format) override;
    std::shared_ptr<IDirect3DDevice8> CreateDevice(uint32_t adapter, uint32_t device_type, uint32_t focus_window,
                                                   uint32_t behaviour_flags, D3DPRESENT_PARAMETERS& params) override;

private:
    window_hooks hooks_;
    std::optional<capabilities> capabilities_;
    std::shared_ptr<context> spare_context_;  // the probe's
};

}  // namespace d3d::gl

// IDirect3D8 on OpenGL: CheckDeviceFormat from the format probe, and
// CreateDevice on the SDL window the handle names.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>

#include "d3d/d3d8.hpp"
#include "d3d/gl/gl_format_probe.hpp"
#include "d3d/backend.hpp"

namespace d3d::gl {

// The window the device will be made on, when there is one already: the
// SDL windowing layer's main window. Answers null when there is none.
using window_source = std::function<SDL_Window*()>;

// What the OpenGL objects are given by whoever makes the backend.
struct window_hooks {
    window_finder find;
    cover_window cover;
    // Where CheckDeviceFormat looks; without it (or when it answers null)
    // the probe opens a hidden window of its own.
    window_source probe_on;
};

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

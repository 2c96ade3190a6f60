/*
 * Answers format checks from one lazily run probe and creates devices on the window that the
 * handle and the hooks yield. The two methods share spare_context_: a check may fill it,
 * CreateDevice empties it, and either can be called without the other.
 */
#include "d3d/gl/gl_direct3d.hpp"

#include <string>
#include <utility>

#include "d3d/device_window.hpp"
#include "d3d/call_rules.hpp"
#include "d3d/gl/gl_device.hpp"
#include "d3d/result.hpp"
#include "support/error.hpp"

namespace d3d::gl {

HRESULT gl_direct3d::CheckDeviceFormat(uint32_t adapter, uint32_t device_type, uint32_t adapter_format,
                                       uint32_t usage, uint32_t resource_type, uint32_t check_format) {
    return answer_format_check(adapter, device_type, adapter_format, usage, resource_type, check_format, [this] {
        // Runs only when answer_format_check calls back. A probe that finds nothing is stored too,
        // as two false values, so it is not repeated.
        if (!capabilities_)
            capabilities_ = probe_formats(spare_context_, hooks_.main_window ? hooks_.main_window() : nullptr);
        return device_formats{capabilities_->colour, capabilities_->depth};
    });
}

std::shared_ptr<IDirect3DDevice8> gl_direct3d::CreateDevice(uint32_t adapter, uint32_t device_type,
                                                            uint32_t focus_window, uint32_t /*behaviour_flags*/,
                                                            D3DPRESENT_PARAMETERS& params) {
    check_create_device(adapter, device_type, params);
    SDL_Window* window = device_window(focus_window, params, hooks_.find, hooks_.cover);
    // The probe's context, when there is one, moves onto the window.
    std::shared_ptr<context> ctx = std::move(spare_context_);
    // Null when no probe left a context or an earlier CreateDevice took it; gl_device then gets a
    // null pointer and makes its own.
    if (ctx) {
        try {
            ctx->move_to(window, "CreateDevice");
        } catch (const support::error&) {
            ctx.reset();  // another pixel format: the device makes its own
        }
    }
    return std::make_shared<gl_device>(window, params, std::move(ctx));
}

}  // namespace d3d::gl

// What both devices share: the rules a call must satisfy (the same call
// fails the same way on the recording device and on OpenGL) and the
// fixed-function state the game can set, with the defaults a new device
// starts from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/api/d3d8.hpp"
#include "graphics/api/result.hpp"

namespace d3d {

// The two vertex formats the devices draw.
inline constexpr uint32_t fvf_lit = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;        // 450
inline constexpr uint32_t fvf_screen = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;  // 452

// Bytes of one vertex of a drawable format (28 or 32); raises
// D3DERR_INVALIDCALL for any other format.
uint32_t vertex_size(uint32_t fvf);

// Vertices that primitive_count primitives of the type take; raises
// D3DERR_INVALIDCALL for an unknown primitive type.
uint32_t vertices_for(uint32_t primitive_type, uint32_t primitive_count);

// The largest picture or target side either device accepts.
inline constexpr uint32_t max_side = 16384;

// Argument checks, each raising D3DERR_INVALIDCALL or D3DERR_NOTAVAILABLE
// with a text naming the call and the value at fault.
void check_present_parameters(const D3DPRESENT_PARAMETERS& params);
void check_vertex_buffer(uint32_t length, uint32_t pool);
void check_buffer_write(uint32_t length, uint32_t offset, uint32_t count, const void* source);
void check_stream(uint32_t stream, uint32_t stride);
void check_texture_stage(uint32_t stage);
// Clearing: target and depth only (no stencil); rectangles when count > 0.
// Clearing depth on a device without a depth buffer clears nothing there.
void check_clear(uint32_t count, const D3DRECT* rects, uint32_t flags);
// Presenting: the whole target onto the device's window only.
void check_present(const D3DRECT* source, const D3DRECT* dest, uint32_t override_window, const void* region);
void check_texture_request(int32_t width, int32_t height, int32_t mip_levels, uint32_t usage, uint32_t pool);
// Checks that the draw stays inside the bound buffer; answers the number of
// vertices it reads.
uint32_t check_draw(uint32_t fvf, bool has_buffer, uint32_t buffer_length, uint32_t stride, uint32_t primitive_type,
                    uint32_t start_vertex, uint32_t primitive_count);

// Whether the present parameters ask for a depth buffer.
bool wants_depth(const D3DPRESENT_PARAMETERS& params);

// The texture formats both devices make (CheckDeviceFormat's yes for a
// texture): R5G6B5, X1R5G5B5, A1R5G5B5, X8R8G8B8, A8R8G8B8.
bool is_texture_format(uint32_t format);

// The object bound to a device's slot as the device's own type: null for
// none; raises D3DERR_INVALIDCALL when it is another device's (of another
// type, or one that `mine` does not own up to).
template <class T, class U, class Mine>
std::shared_ptr<T> own(const std::shared_ptr<U>& p, Mine&& mine, const char* call, const char* what) {
    if (!p) return nullptr;
    auto found = std::dynamic_pointer_cast<T>(p);
    if (!found || !mine(*found))
        raise(D3DERR_INVALIDCALL, std::string(call) + ": the " + what + " belongs to another device");
    return found;
}

// The device's fixed-function state. Setters validate and raise before
// changing anything; set_transform answers whether the matrix changed.
class fixed_state {
public:
    explicit fixed_state(bool has_depth);

    void set_render_state(uint32_t state, uint32_t value);
    uint32_t render_state(uint32_t state) const;  // raises for an unknown state

    bool set_transform(uint32_t kind, const D3DMATRIX& matrix);
    const D3DMATRIX& transform(uint32_t kind) const;  // raises for an unknown kind

    void set_vertex_shader(uint32_t fvf);
    uint32_t vertex_shader() const { return vertex_shader_; }

    void begin_scene();
    void end_scene();
    bool in_scene() const { return in_scene_; }

    bool z_enable() const { return z_enable_ != D3DZB_FALSE; }
    bool alpha_blend() const { return alpha_blend_ != 0; }
    bool lighting() const { return lighting_ != 0; }
    uint32_t src_blend() const { return src_blend_; }
    uint32_t dest_blend() const { return dest_blend_; }
    uint32_t cull_mode() const { return cull_mode_; }
    const D3DMATRIX& world() const { return transforms_[0]; }
    const D3DMATRIX& view() const { return transforms_[1]; }
    const D3DMATRIX& projection() const { return transforms_[2]; }

private:
    uint32_t z_enable_;
    uint32_t src_blend_ = D3DBLEND_ONE;
    uint32_t dest_blend_ = D3DBLEND_ZERO;
    uint32_t cull_mode_ = D3DCULL_CCW;
    uint32_t alpha_blend_ = 0;
    uint32_t lighting_ = 1;
    D3DMATRIX transforms_[3];  // world, view, projection
    uint32_t vertex_shader_ = 0;
    bool in_scene_ = false;
};

}  // namespace d3d

// The rules a call must satisfy, shared by every device so that the same
// call fails the same way on the recording device, on OpenGL and on
// Direct3D 9: each
// takes only what the game passes and raises D3DERR_INVALIDCALL (or
// D3DERR_NOTAVAILABLE) naming the call and the value at fault.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "d3d/d3d8.hpp"
#include "d3d/result.hpp"

namespace d3d {

// The two vertex formats the devices draw: position, diffuse and specular
// colours and one pair of texture coordinates, the position either in the
// world (the cubies) or already on the screen with 1/w (the overlay).
inline constexpr uint32_t fvf_lit = 450;
inline constexpr uint32_t fvf_screen = 452;

// Bytes of one vertex of a drawable format (28 or 32); raises
// D3DERR_INVALIDCALL for any other format.
uint32_t vertex_size(uint32_t fvf);

// Vertices that primitive_count primitives of the type take: triangle lists
// and strips; raises D3DERR_INVALIDCALL for any other type.
uint32_t vertices_for(uint32_t primitive_type, uint32_t primitive_count);

// The largest picture or target side either device accepts.
inline constexpr uint32_t max_side = 16384;

// Argument checks, each raising D3DERR_INVALIDCALL or D3DERR_NOTAVAILABLE
// with a text naming the call and the value at fault.
void check_present_parameters(const D3DPRESENT_PARAMETERS& params);
// The start of a drawing device's CreateDevice: adapter 0 and the HAL
// device only, and present parameters the device can take.
void check_create_device(uint32_t adapter, uint32_t device_type, const D3DPRESENT_PARAMETERS& params);

// What a drawing device can make, as its format check answers from it.
struct device_formats {
    bool target;  // an R5G6B5 render target, with all else the game needs
    bool depth;   // a D16 depth buffer beside it
};
// CheckDeviceFormat as the drawing devices answer it: D3DERR_INVALIDCALL
// for an adapter other than 0 or a device other than the HAL one; D3D_OK
// for a D16 depth surface on an R5G6B5 adapter format where the device has
// both; D3DERR_NOTAVAILABLE for anything else. `formats` is asked only past
// the adapter check.
HRESULT answer_format_check(uint32_t adapter, uint32_t device_type, uint32_t adapter_format, uint32_t usage,
                            uint32_t resource_type, uint32_t check_format,
                            const std::function<device_formats()>& formats);
// Vertex buffers: usage 0, the default pool, a drawable format.
void check_vertex_buffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool);
void check_buffer_write(uint32_t length, uint32_t offset, uint32_t count, const void* source);
void check_stream(uint32_t stream);
void check_texture_stage(uint32_t stage);  // stage 0 only
// Clearing: the whole target and depth buffer, to colour 0, depth 1 and
// stencil 0. Clearing depth on a device without a depth buffer clears
// nothing there.
void check_clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t colour, float z, uint32_t stencil);
// Presenting: the whole target onto the device's window only.
void check_present(const D3DRECT* source, const D3DRECT* dest, uint32_t override_window, const void* region);
// Textures: usage 0, managed, the file's own format or R5G6B5, point or
// linear filtering.
void check_texture_request(int32_t width, int32_t height, int32_t mip_levels, uint32_t usage, uint32_t format,
                           uint32_t pool, uint32_t filter, uint32_t mip_filter);
// Checks that the draw, from the buffer's first vertex, stays inside the
// bound buffer; answers the number of vertices it reads.
uint32_t check_draw(uint32_t fvf, bool has_buffer, uint32_t buffer_length, uint32_t stride, uint32_t primitive_type,
                    uint32_t start_vertex, uint32_t primitive_count);

// Whether the present parameters ask for a depth buffer.
bool wants_depth(const D3DPRESENT_PARAMETERS& params);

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

}  // namespace d3d

/*
 * Holds the argument rules of the device calls as plain functions that keep no state. The check
 * functions raise at the first rule broken, so the order of their tests decides which fault a
 * caller hears about; answer_format_check returns a result code instead. Device creation runs
 * through check_create_device into check_present_parameters. check_draw builds on vertex_size and
 * vertices_for to find how far into the bound buffer a draw reads.
 */
#include "d3d/call_rules.hpp"

#include <functional>
#include <string>

#include "d3d/result.hpp"

namespace d3d {
namespace {

std::string num(uint64_t v) { return std::to_string(v); }

}  // namespace

uint32_t vertex_size(uint32_t fvf) {
    if (fvf == fvf_lit) return 28;
    if (fvf == fvf_screen) return 32;
    raise(D3DERR_INVALIDCALL, "vertex format " + num(fvf) + " cannot be drawn (only 450 and 452)");
}

// Zero primitives answer 0 before the type is looked at, so an unsupported type passes when there
// is nothing to draw. A list takes three vertices a triangle, while strip neighbours share two: 12
// triangles need 36 vertices as a list and 14 as a strip.
uint32_t vertices_for(uint32_t primitive_type, uint32_t primitive_count) {
    if (primitive_count == 0) return 0;
    const uint64_t n = primitive_count;
    uint64_t v = 0;
    switch (primitive_type) {
        case D3DPT_TRIANGLELIST: v = 3 * n; break;
        case D3DPT_TRIANGLESTRIP: v = n + 2; break;
        default:
            raise(D3DERR_INVALIDCALL, "DrawPrimitive: primitive type " + num(primitive_type) +
                                          " is not supported (only triangle lists, 4, and strips, 5)");
    }
    // The product is made in 64 bits so that this test sees its true size; in 32 bits, 1431655766
    // listed triangles would wrap round to 2 vertices.
    if (v > UINT32_MAX) raise(D3DERR_INVALIDCALL, "DrawPrimitive: " + num(n) + " primitives are too many");
    return static_cast<uint32_t>(v);
}

void check_create_device(uint32_t adapter, uint32_t device_type, const D3DPRESENT_PARAMETERS& params) {
    if (adapter != D3DADAPTER_DEFAULT || device_type != D3DDEVTYPE_HAL)
        raise(D3DERR_INVALIDCALL, "CreateDevice: only adapter 0 and the HAL device");
    check_present_parameters(params);
}

HRESULT answer_format_check(uint32_t adapter, uint32_t device_type, uint32_t adapter_format, uint32_t usage,
                            uint32_t resource_type, uint32_t check_format,
                            const std::function<device_formats()>& formats) {
    if (adapter != D3DADAPTER_DEFAULT || device_type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
    const device_formats has = formats();
    // The target is tested first, so a device that has D16 but no R5G6B5 target is still refused.
    if (adapter_format != D3DFMT_R5G6B5 || !has.target) return D3DERR_NOTAVAILABLE;
    // Usage must equal the depth flag exactly; the flag combined with other bits falls through to
    // not available.
    if (resource_type == D3DRTYPE_SURFACE && usage == D3DUSAGE_DEPTHSTENCIL)
        return check_format == D3DFMT_D16 && has.depth ? D3D_OK : D3DERR_NOTAVAILABLE;
    return D3DERR_NOTAVAILABLE;
}

void check_present_parameters(const D3DPRESENT_PARAMETERS& p) {
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || p.BackBufferWidth > max_side ||
        p.BackBufferHeight > max_side)
        raise(D3DERR_INVALIDCALL, "CreateDevice: back buffer size " + num(p.BackBufferWidth) + "x" +
                                      num(p.BackBufferHeight) + " is not possible");
    if (p.BackBufferFormat != D3DFMT_R5G6B5)
        raise(D3DERR_NOTAVAILABLE,
              "CreateDevice: back buffer format " + num(p.BackBufferFormat) + " is not available (only R5G6B5, 23)");
    if (p.MultiSampleType != D3DMULTISAMPLE_NONE)
        raise(D3DERR_NOTAVAILABLE, "CreateDevice: multisampling " + num(p.MultiSampleType) + " is not available");
    // The depth format counts only while automatic depth is switched on; otherwise any value
    // passes. Switched on with D3DFMT_UNKNOWN passes too, and wants_depth then answers false, so
    // that pair means a device without depth.
    if (p.EnableAutoDepthStencil && p.AutoDepthStencilFormat != D3DFMT_UNKNOWN &&
        p.AutoDepthStencilFormat != D3DFMT_D16)
        raise(D3DERR_NOTAVAILABLE,
              "CreateDevice: depth format " + num(p.AutoDepthStencilFormat) + " is not available (only D16, 80)");
}

bool wants_depth(const D3DPRESENT_PARAMETERS& p) {
    return p.EnableAutoDepthStencil != 0 && p.AutoDepthStencilFormat == D3DFMT_D16;
}

void check_vertex_buffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool) {
    if (length == 0) raise(D3DERR_INVALIDCALL, "CreateVertexBuffer: a buffer of 0 bytes");
    if (usage != 0) raise(D3DERR_INVALIDCALL, "CreateVertexBuffer: usage " + num(usage) + " is not supported (only 0)");
    if (fvf != fvf_lit && fvf != fvf_screen)
        raise(D3DERR_INVALIDCALL, "CreateVertexBuffer: vertex format " + num(fvf) + " is not supported (only 450 and 452)");
    if (pool != D3DPOOL_DEFAULT)
        raise(D3DERR_INVALIDCALL, "CreateVertexBuffer: memory pool " + num(pool) + " is not supported (only the default, 0)");
}

void check_buffer_write(uint32_t length, uint32_t offset, uint32_t count, const void* source) {
    if (count > 0 && source == nullptr) raise(D3DERR_INVALIDCALL, "Upload: no source bytes");
    // Widening the offset keeps the sum from wrapping: offset 4294967295 plus 2 bytes would come
    // to 1 in 32 bits and pass. A write that ends exactly at the buffer's length is allowed.
    if (uint64_t{offset} + count > length)
        raise(D3DERR_INVALIDCALL, "Upload: " + num(count) + " bytes at offset " + num(offset) +
                                      " run past the end of a " + num(length) + "-byte buffer");
}

void check_stream(uint32_t stream) {
    if (stream != 0) raise(D3DERR_INVALIDCALL, "SetStreamSource: stream " + num(stream) + " (only stream 0)");
}

void check_texture_stage(uint32_t stage) {
    if (stage != 0) raise(D3DERR_INVALIDCALL, "SetTexture: stage " + num(stage) + " is not supported (only stage 0)");
}

void check_clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t colour, float z, uint32_t stencil) {
    if (count != 0 || rects != nullptr)
        raise(D3DERR_INVALIDCALL, "Clear: " + num(count) + " rectangles are not supported (only the whole target)");
    if (flags != (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER))
        raise(D3DERR_INVALIDCALL, "Clear: flags " + num(flags) + " are not supported (only target and depth, 3)");
    // Depth is compared exactly, so a value just short of 1, or a NaN, is refused.
    if (colour != 0 || z != 1.0f || stencil != 0)
        raise(D3DERR_INVALIDCALL, "Clear: only to colour 0, depth 1 and stencil 0");
}

void check_present(const D3DRECT* source, const D3DRECT* dest, uint32_t override_window, const void* region) {
    if (source || dest || override_window || region)
        raise(D3DERR_INVALIDCALL, "Present: only the whole target onto the device's own window");
}

void check_texture_request(int32_t width, int32_t height, int32_t mip_levels, uint32_t usage, uint32_t format,
                           uint32_t pool, uint32_t filter, uint32_t mip_filter) {
    // Of the negative sides only D3DX_DEFAULT, -1, passes; otherwise 0 to 16384 are accepted, both
    // ends included.
    auto side_ok = [](int32_t s) { return s == D3DX_DEFAULT || (s >= 0 && static_cast<uint32_t>(s) <= max_side); };
    if (!side_ok(width) || !side_ok(height))
        raise(D3DERR_INVALIDCALL, "CreateTextureFromFileEx: size " + std::to_string(width) + "x" +
                                      std::to_string(height) + " is not possible");
    if (mip_levels < 0 && mip_levels != D3DX_DEFAULT)
        raise(D3DERR_INVALIDCALL, "CreateTextureFromFileEx: mip levels " + std::to_string(mip_levels));
    if (usage != 0)
        raise(D3DERR_INVALIDCALL, "CreateTextureFromFileEx: usage " + num(usage) + " (only plain textures, 0)");
    if (format != D3DFMT_UNKNOWN && format != D3DFMT_R5G6B5)
        raise(D3DERR_INVALIDCALL, "CreateTextureFromFileEx: format " + num(format) +
                                      " is not supported (only the file's own, 0, and R5G6B5, 23)");
    if (pool != D3DPOOL_MANAGED)
        raise(D3DERR_INVALIDCALL, "CreateTextureFromFileEx: memory pool " + num(pool) + " is not supported (only managed, 1)");
    // Both filters go through the same test, so the mip filter must be point or linear even when
    // one mip level is asked for.
    for (const uint32_t f : {filter, mip_filter})
        if (f != D3DX_FILTER_POINT && f != D3DX_FILTER_LINEAR)
            raise(D3DERR_INVALIDCALL, "CreateTextureFromFileEx: filter " + num(f) +
                                          " is not supported (only point, 2, and linear, 3)");
}

// A draw of 0 primitives still needs a drawable format, start vertex 0, a bound buffer and a
// stride other than 0; only its primitive type goes unchecked.
uint32_t check_draw(uint32_t fvf, bool has_buffer, uint32_t buffer_length, uint32_t stride, uint32_t primitive_type,
                    uint32_t start_vertex, uint32_t primitive_count) {
    if (fvf == 0) raise(D3DERR_INVALIDCALL, "DrawPrimitive: no vertex format set");
    const uint32_t size = vertex_size(fvf);
    const uint32_t vertices = vertices_for(primitive_type, primitive_count);
    if (start_vertex != 0)
        raise(D3DERR_INVALIDCALL, "DrawPrimitive: start vertex " + num(start_vertex) + " is not supported (only 0)");
    if (!has_buffer) raise(D3DERR_INVALIDCALL, "DrawPrimitive: no vertex buffer on stream 0");
    if (stride == 0) raise(D3DERR_INVALIDCALL, "DrawPrimitive: stream 0 has stride 0");
    // Leaving here keeps the subtraction below from wrapping round at 0 vertices.
    if (vertices == 0) return 0;
    // The last vertex needs only its own bytes, not a whole stride: 3 vertices of format 450 at
    // stride 32 end at 2 * 32 + 28 = 92, so a 92-byte buffer is enough. The sum is in 64 bits,
    // where the largest count and stride still fit.
    const uint64_t end = (uint64_t{vertices} - 1) * stride + size;
    if (end > buffer_length)
        raise(D3DERR_INVALIDCALL, "DrawPrimitive: " + num(vertices) + " vertices of stride " + num(stride) +
                                      " run past the end of a " + num(buffer_length) + "-byte buffer");
    return vertices;
}

}  // namespace d3d

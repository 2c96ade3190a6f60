// The keyed overlay: the one object behind the device's fast way of drawing
// a screen quad over a texture with fully transparent and fully opaque parts
// (the frame picture): the quad is drawn as scissored parts that skip the
// transparent areas and leave the opaque ones unblended (keyed_quad.hpp
// plans the parts). Every pixel drawn gets exactly the fragment the whole
// quad would have given it, and the depth a skipped part would have written
// is owed and written before anything can see it.
//
// The device calls it at three points, and nowhere else:
//   draw()           DrawPrimitive hands it every draw, after applying the
//                    state; it answers true when it drew the quad in parts
//                    (the device then draws nothing itself).
//   settle_depth()   before anything sees the depth buffer: a depth-tested
//                    draw, a read-back of depth.
//   depth_cleared()  Clear of the depth buffer, before it clears.
// What it needs of the objects: each vertex buffer keeps a vertex_copy (the
// bytes of screen vertices, and who it is), each texture an alpha_map and a
// serial.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/api/device_state.hpp"
#include "graphics/api/gl/gl_api.hpp"
#include "graphics/api/gl/gl_state_cache.hpp"
#include "graphics/api/gl/keyed_quad.hpp"

namespace d3d::gl {

// Tells the device's objects apart for as long as the process runs, where
// an address could be taken again by a later object.
uint64_t next_overlay_serial();

// What a vertex buffer keeps for the overlay: who it is, how often it was
// written, and, for screen vertices only, a copy of its bytes to judge the
// quads drawn from it by.
class vertex_copy {
public:
    vertex_copy(uint32_t length, uint32_t fvf);
    void write(uint32_t offset, uint32_t count, const void* source);
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    uint64_t serial() const { return serial_; }
    uint64_t version() const { return version_; }

private:
    std::vector<uint8_t> bytes_;
    uint64_t serial_ = next_overlay_serial(), version_ = 0;
};

// The draw as the overlay judges it.
struct overlay_draw {
    uint32_t fvf, primitive_type, primitive_count, start_vertex, stride;
    const vertex_copy& vertices;
    const alpha_map* alpha;   // the stage-0 texture's, or null for none
    uint64_t texture_serial;  // and its serial
    GLenum mode;
};

class keyed_overlay {
public:
    keyed_overlay(int target_width, int target_height) : width_(target_width), height_(target_height) {}

    bool draw(const overlay_draw& d, const fixed_state& state, bool depth_tested, state_cache& cache);
    void settle_depth();
    void depth_cleared(bool whole_buffer);

private:
    // The plan for the draw, or null to draw it whole.
    const quad_plan* plan_for(const overlay_draw& d, const fixed_state& state, bool depth_tested);

    struct key {
        uint64_t buffer = 0, version = 0, texture = 0;
        uint32_t start = 0, stride = 0;
        bool operator==(const key&) const = default;
    };
    int width_, height_;
    // The last plan made, kept while the buffer, its bytes, the texture and
    // the first vertex stay the same.
    key key_;
    std::optional<quad_plan> plan_;
    std::vector<pixel_rect> owed_depth_;
};

}  // namespace d3d::gl

#include "graphics/api/gl/keyed_overlay.hpp"

#include <cstddef>
#include <cstring>

namespace d3d::gl {

uint64_t next_overlay_serial() {
    static uint64_t last = 0;
    return ++last;
}

vertex_copy::vertex_copy(uint32_t length, uint32_t fvf) {
    if (fvf == fvf_screen) bytes_.assign(length, 0);
}

void vertex_copy::write(uint32_t offset, uint32_t count, const void* source) {
    if (!bytes_.empty()) std::memcpy(bytes_.data() + offset, source, count);
    ++version_;
}

// A strip of two triangles of screen vertices, blended by the alpha of a
// texture with fully transparent parts, both sides drawn.
const quad_plan* keyed_overlay::plan_for(const overlay_draw& d, const fixed_state& state, bool depth_tested) {
    if (d.fvf != fvf_screen || d.primitive_type != D3DPT_TRIANGLESTRIP || d.primitive_count != 2) return nullptr;
    if (!d.alpha || !d.alpha->any_clear()) return nullptr;
    if (!state.alpha_blend() || state.src_blend() != D3DBLEND_SRCALPHA ||
        state.dest_blend() != D3DBLEND_INVSRCALPHA || state.cull_mode() != D3DCULL_NONE)
        return nullptr;
    const std::vector<uint8_t>& bytes = d.vertices.bytes();
    const uint32_t start = d.start_vertex, stride = d.stride;
    if (stride < 32 || bytes.size() < static_cast<size_t>(start + 3) * stride + 32) return nullptr;
    const key k{d.vertices.serial(), d.vertices.version(), d.texture_serial, start, stride};
    if (!(key_ == k)) {
        quad_corner corners[4];
        for (uint32_t i = 0; i < 4; ++i) {
            const uint8_t* v = bytes.data() + static_cast<size_t>(start + i) * stride;
            float f[8];
            std::memcpy(f, v, sizeof f);  // x, y, z, 1/w, two colours, u, v
            corners[i] = {f[0], f[1], f[2], f[3], f[6], f[7]};
        }
        key_ = k;
        plan_ = plan_keyed_quad(corners, *d.alpha, width_, height_);
    }
    if (!plan_) return nullptr;
    // Skipped parts owe their depth; only a quad at depth 0 writes the
    // same there whatever was drawn before.
    if (depth_tested && plan_->depth != 0) return nullptr;
    return &*plan_;
}

bool keyed_overlay::draw(const overlay_draw& d, const fixed_state& state, bool depth_tested, state_cache& cache) {
    const quad_plan* plan = plan_for(d, state, depth_tested);
    if (!plan) return false;
    glEnable(GL_SCISSOR_TEST);
    for (const quad_plan::part& p : plan->draws) {
        cache.set_blending(p.blend);
        glScissor(p.area.x, height_ - p.area.y - p.area.height, p.area.width, p.area.height);
        glDrawArrays(d.mode, static_cast<GLint>(d.start_vertex), 4);
    }
    glDisable(GL_SCISSOR_TEST);
    if (depth_tested) owed_depth_.insert(owed_depth_.end(), plan->skipped.begin(), plan->skipped.end());
    return true;
}

void keyed_overlay::settle_depth() {
    if (owed_depth_.empty()) return;
    glEnable(GL_SCISSOR_TEST);
    // The quads is_overlay_quad accepts have z 0, so clearing to 0 under the scissor leaves the
    // depth they would have written. The clear value stays 0 afterwards, so a later depth clear
    // must set its own.
    glClearDepth(0.0);
    for (const pixel_rect& r : owed_depth_) {
        glScissor(r.x, height_ - r.y - r.height, r.width, r.height);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    owed_depth_.clear();
}

// A clear of the whole depth buffer overwrites what is owed; one of some
// rectangles leaves the rest to be settled first.
void keyed_overlay::depth_cleared(bool whole_buffer) {
    if (whole_buffer) owed_depth_.clear();
    else settle_depth();
}

}  // namespace d3d::gl

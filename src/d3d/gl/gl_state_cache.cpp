#include "d3d/gl/gl_state_cache.hpp"

#include "d3d/d3d8.hpp"

namespace d3d::gl {
namespace {

// The factors a device can hold: its starting ONE and ZERO, and the alpha
// blending the game sets.
GLenum blend_factor(uint32_t d3d_blend) {
    switch (d3d_blend) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_ONE: return GL_ONE;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        default: return GL_ONE_MINUS_SRC_ALPHA;
    }
}

}  // namespace

void state_cache::use_program(GLuint name) {
    if (program_ == name) return;
    glUseProgram(name);
    program_ = name;
}

void state_cache::bind_vertex_array(GLuint vao) {
    if (vao_ == vao) return;
    glBindVertexArray(vao);
    vao_ = vao;
}

void state_cache::bind_texture(GLuint name) {
    if (texture_ == name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    texture_ = name;
}

void state_cache::set_depth_test(bool on) {
    const int depth = on ? 1 : 0;
    if (depth_test_ == depth) return;
    on ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    depth_test_ = depth;
}

void state_cache::set_blending(bool on) {
    const int blend = on ? 1 : 0;
    if (blend_ == blend) return;
    on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    blend_ = blend;
}

void state_cache::set_blend_factors(uint32_t src, uint32_t dest) {
    if (src_blend_ == src && dest_blend_ == dest) return;
    glBlendFunc(blend_factor(src), blend_factor(dest));
    src_blend_ = src;
    dest_blend_ = dest;
}

void state_cache::set_cull(uint32_t mode) {
    if (cull_ == mode) return;
    // Both APIs judge winding as seen on the screen; the original's
    // starting mode culls the counter-clockwise faces.
    if (mode == D3DCULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
    }
    cull_ = mode;
}

}  // namespace d3d::gl

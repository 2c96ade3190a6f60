// What OpenGL holds now of the state the device sets, so that each piece is
// sent only when OpenGL holds another. Every change of this state goes
// through here (or tells it, as a newly made object left bound does).
#pragma once

#include <cstdint>

#include "d3d/gl/gl_api.hpp"

namespace d3d::gl {

class state_cache {
public:
    void use_program(GLuint name);
    void bind_vertex_array(GLuint vao);
    void bind_texture(GLuint name);
    void set_depth_test(bool on);
    void set_blending(bool on);
    // The original's blend factors (D3DBLEND_*).
    void set_blend_factors(uint32_t src, uint32_t dest);
    // The original's cull mode: D3DCULL_NONE or D3DCULL_CCW.
    void set_cull(uint32_t mode);

    // Told, not sent: an object made and left bound by its making.
    void vertex_array_bound(GLuint vao) { vao_ = vao; }
    void texture_bound(GLuint name) { texture_ = name; }

private:
    // -1 or 0: not yet set.
    GLuint program_ = 0, texture_ = 0, vao_ = 0;
    int depth_test_ = -1, blend_ = -1;
    uint32_t src_blend_ = 0, dest_blend_ = 0, cull_ = 0;
};

}  // namespace d3d::gl

// The offscreen target the device draws into: an R5G6B5 colour texture
// (Present draws it onto the window) and, when asked, a 16-bit depth buffer.
#pragma once

#include "d3d/gl/gl_api.hpp"
#include "d3d/gl/gl_context.hpp"

namespace d3d::gl {

struct target {
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
};

// Makes one and answers whether OpenGL calls it complete; the framebuffer
// stays bound.
bool make_target(const context& ctx, int width, int height, bool with_depth, target& out);
void delete_target(target& t);

}  // namespace d3d::gl

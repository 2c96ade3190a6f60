/*
 * Allocates the storage of an offscreen target and frees it again, the target struct carrying the
 * GL names from one to the other. An incomplete target still holds its names, so delete_target is
 * needed after a failed make_target too.
 */
#include "d3d/gl/gl_target.hpp"

namespace d3d::gl {

bool make_target(const context& ctx, int width, int height, bool with_depth, target& out) {
    out.width = width;
    out.height = height;
    glGenFramebuffers(1, &out.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, out.framebuffer);
    // The colour is a texture: Present draws it onto the window.
    glGenTextures(1, &out.colour);
    glBindTexture(GL_TEXTURE_2D, out.colour);
    // The null pointer allocates storage without filling it: the contents are undefined until
    // something clears or draws.
    glTexImage2D(GL_TEXTURE_2D, 0, ctx.has_rgb565() ? GL_RGB565 : GL_RGB5, width, height, 0, GL_RGB,
                 GL_UNSIGNED_SHORT_5_6_5, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Unbinding does not undo the attachment below, which goes by name.
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out.colour, 0);
    if (with_depth) {
        glGenRenderbuffers(1, &out.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, out.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, out.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void delete_target(target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.colour) glDeleteTextures(1, &t.colour);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // With the names back at 0, a second call deletes nothing.
    t = target{};
}

}  // namespace d3d::gl

/*
 * Uploads a loaded picture in the constructor and deletes its GL texture in the destructor; the
 * shared context keeps the owner of the name alive until then.
 */
#include "d3d/gl/gl_texture.hpp"

#include <utility>

#include "d3d/gl/gl_dialect.hpp"

namespace d3d::gl {

gl_texture::gl_texture(std::shared_ptr<context> ctx, const picture& pic, std::optional<overlay_plan> plan)
    : ctx_(std::move(ctx)), opaque_(!format_has_alpha(pic.format)), plan_(std::move(plan)) {
    // glTexImage2D copies the texels before it returns, so neither the upload nor the picture has
    // to outlive the constructor.
    const texture_upload up = upload_of(pic, ctx_->language(), ctx_->has_rgb565());
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(up.internal), static_cast<GLsizei>(pic.width),
                 static_cast<GLsizei>(pic.height), 0, up.layout, up.type, up.texels);
    // The original's default sampling: point filtering, wrapping, and
    // no mip filtering, so only the top level is ever sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

gl_texture::~gl_texture() {
    // A name means something only in its own context: deleted under another, the same number could
    // be a different texture.
    if (ctx_->make_current_quietly()) glDeleteTextures(1, &name_);
}

}  // namespace d3d::gl

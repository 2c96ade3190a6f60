// IDirect3DTexture8 on OpenGL: the loaded picture's top level in a GL
// texture, sampled as the original samples by default, and the summary of
// its alpha that the device's blending shortcuts read.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/api/d3d8.hpp"
#include "graphics/api/gl/gl_api.hpp"
#include "graphics/api/gl/gl_context.hpp"
#include "graphics/api/gl/keyed_quad.hpp"
#include "graphics/api/picture.hpp"

namespace d3d::gl {

class gl_texture final : public IDirect3DTexture8 {
public:
    // The context is current; the texture is left bound.
    gl_texture(std::shared_ptr<context> ctx, const picture& pic, uint32_t levels);
    ~gl_texture() override;

    uint32_t width() const override { return width_; }
    uint32_t height() const override { return height_; }
    uint32_t format() const override { return format_; }
    uint32_t levels() const override { return levels_; }

    const context* home() const { return ctx_.get(); }
    GLuint name() const { return name_; }
    const alpha_map& alpha() const { return alpha_; }
    uint64_t serial() const { return serial_; }  // the keyed overlay's

private:
    std::shared_ptr<context> ctx_;
    GLuint name_ = 0;
    uint32_t width_, height_, format_, levels_;
    alpha_map alpha_;
    uint64_t serial_;
};

}  // namespace d3d::gl

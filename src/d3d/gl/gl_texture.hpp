// IDirect3DTexture8 on OpenGL: the loaded picture's top level in a GL
// texture, sampled as the original samples by default, and what the
// device's blending shortcuts read of its alpha: whether it has any, and
// for the target-sized framing picture the keyed overlay's plan.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "d3d/d3d8.hpp"
#include "d3d/gl/gl_api.hpp"
#include "d3d/gl/gl_context.hpp"
#include "d3d/gl/keyed_overlay.hpp"
#include "d3d/picture.hpp"

namespace d3d::gl {

class gl_texture final : public IDirect3DTexture8 {
public:
    // The context is current; the texture is left bound.
    gl_texture(std::shared_ptr<context> ctx, const picture& pic, std::optional<overlay_plan> plan);
    ~gl_texture() override;

    const context* home() const { return ctx_.get(); }
    GLuint name() const { return name_; }
    bool opaque() const { return opaque_; }  // a format without alpha
    const std::optional<overlay_plan>& plan() const { return plan_; }

private:
    std::shared_ptr<context> ctx_;
    GLuint name_ = 0;
    bool opaque_;
    std::optional<overlay_plan> plan_;
};

}  // namespace d3d::gl

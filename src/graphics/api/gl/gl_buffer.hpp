// IDirect3DVertexBuffer8 on OpenGL: a GL buffer of the length asked, filled
// with zeros, and the vertex arrays that read it in the layouts drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/api/d3d8.hpp"
#include "graphics/api/gl/gl_api.hpp"
#include "graphics/api/gl/gl_context.hpp"
#include "graphics/api/gl/keyed_overlay.hpp"

namespace d3d::gl {

class gl_buffer final : public IDirect3DVertexBuffer8 {
public:
    // The context is current.
    gl_buffer(std::shared_ptr<context> ctx, uint32_t length, uint32_t fvf);
    ~gl_buffer() override;

    uint32_t length() const override { return length_; }
    uint32_t fvf() const override { return fvf_; }
    void write(uint32_t offset, uint32_t count, const void* source) override;

    const context* home() const { return ctx_.get(); }
    const vertex_copy& copy() const { return copy_; }

    // The vertex array reading this buffer as the format at the stride,
    // made on first use (then `made`); it is left bound.
    GLuint vertex_array(uint32_t fvf, uint32_t stride, bool& made);

private:
    struct layout {
        uint32_t fvf, stride;
        GLuint vao;
    };
    std::shared_ptr<context> ctx_;
    GLuint name_ = 0;
    uint32_t length_, fvf_;
    std::vector<layout> layouts_;
    vertex_copy copy_;  // the keyed overlay's
};

}  // namespace d3d::gl

// IDirect3DVertexBuffer8 on OpenGL: a GL buffer of the length asked, filled
// with zeros, and the vertex arrays that read it in the layouts drawn. A
// buffer of screen vertices also keeps its first four, for the keyed
// overlay to know its quad by.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "d3d/d3d8.hpp"
#include "d3d/gl/gl_api.hpp"
#include "d3d/gl/gl_context.hpp"

namespace d3d::gl {

class gl_buffer final : public IDirect3DVertexBuffer8 {
public:
    // The context is current.
    gl_buffer(std::shared_ptr<context> ctx, uint32_t length, uint32_t fvf);
    ~gl_buffer() override;

    void write(uint32_t offset, uint32_t count, const void* source) override;

    uint32_t length() const { return length_; }
    const context* home() const { return ctx_.get(); }
    // The first four vertices of a buffer of screen vertices; else null.
    const float* screen_quad() const { return keeps_quad_ ? quad_ : nullptr; }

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
    uint32_t length_;
    std::vector<layout> layouts_;
    bool keeps_quad_;
    float quad_[32] = {};  // x, y, z, 1/w, two colours, u, v of each vertex
};

}  // namespace d3d::gl

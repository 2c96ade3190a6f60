/*
 * Keeps a vertex buffer's bytes in OpenGL, along with one vertex array for each pair of format and
 * stride it is drawn with. The shared context is held for the buffer's whole life, since its names
 * can only be deleted there. Writes to a buffer of screen vertices are mirrored into a small copy
 * that can be read without asking OpenGL.
 */
#include "d3d/gl/gl_buffer.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "d3d/call_rules.hpp"
#include "d3d/gl/gl_errors.hpp"
#include "d3d/gl/gl_dialect.hpp"

namespace d3d::gl {

gl_buffer::gl_buffer(std::shared_ptr<context> ctx, uint32_t length, uint32_t fvf)
    : ctx_(std::move(ctx)), length_(length), keeps_quad_(fvf == fvf_screen && length >= sizeof quad_) {
    const std::vector<uint8_t> zeros(length, 0);
    glGenBuffers(1, &name_);
    glBindBuffer(GL_ARRAY_BUFFER, name_);
    glBufferData(GL_ARRAY_BUFFER, length, zeros.data(), GL_STATIC_DRAW);
}

gl_buffer::~gl_buffer() {
    // With the window or the context gone, no GL call may be made, so the names are left alone.
    if (!ctx_->make_current_quietly()) return;
    for (const layout& l : layouts_) glDeleteVertexArrays(1, &l.vao);
    glDeleteBuffers(1, &name_);
}

void gl_buffer::write(uint32_t offset, uint32_t count, const void* source) {
    check_buffer_write(length_, offset, count, source);
    if (count == 0) return;
    ctx_->make_current("Upload");
    glBindBuffer(GL_ARRAY_BUFFER, name_);
    glBufferSubData(GL_ARRAY_BUFFER, offset, count, source);
    check_errors(*ctx_, "Upload");
    // The copy covers the first 128 bytes, four vertices of 32. A write of 64 bytes at offset 96
    // copies min(64, 128 - 96) = 32 of them; one at 128 or beyond copies none.
    if (keeps_quad_ && offset < sizeof quad_)
        std::memcpy(reinterpret_cast<uint8_t*>(quad_) + offset, source, std::min<size_t>(count, sizeof quad_ - offset));
}

GLuint gl_buffer::vertex_array(uint32_t fvf, uint32_t stride, bool& made) {
    made = false;
    for (const layout& l : layouts_)
        if (l.fvf == fvf && l.stride == stride) return l.vao;
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this must come
    // before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, name_);
    const bool screen = fvf == fvf_screen;
    const auto at = [](uintptr_t offset) { return reinterpret_cast<const void*>(offset); };
    const GLsizei s = static_cast<GLsizei>(stride);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, screen ? 4 : 3, GL_FLOAT, GL_FALSE, s, at(0));
    glEnableVertexAttribArray(1);  // D3DCOLOR: bytes B, G, R, A in memory
    glVertexAttribPointer(1, vertex_colour_size(ctx_->language()), GL_UNSIGNED_BYTE, GL_TRUE, s, at(screen ? 16 : 12));
    glEnableVertexAttribArray(2);  // the specular colour between is not used
    // A screen vertex has 16 bytes of position and two 4-byte colours, so u, v start at 24; a lit
    // one has 12 of position, so they start at 20.
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, at(screen ? 24 : 20));
    layouts_.push_back({fvf, stride, vao});
    made = true;
    return vao;
}

}  // namespace d3d::gl

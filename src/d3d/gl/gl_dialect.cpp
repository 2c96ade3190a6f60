#include "d3d/gl/gl_dialect.hpp"

#include <SDL.h>

#include <cstddef>
#include <cstring>

#include "d3d/picture.hpp"

namespace d3d::gl {
namespace {

uint32_t texel32(const picture& pic, std::size_t i) {
    uint32_t v = 0;
    std::memcpy(&v, pic.texels.data() + 4 * i, 4);
    return v;
}

// ES takes 32-bit texels as RGBA bytes: an A8R8G8B8 picture (B, G, R, A
// in memory) is converted.
texture_upload rgba_bytes_of(const picture& pic) {
    const std::size_t count = static_cast<std::size_t>(pic.width) * pic.height;
    texture_upload up{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, std::vector<uint8_t>(4 * count)};
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t v = texel32(pic, i);
        uint8_t* out = up.converted.data() + 4 * i;
        out[0] = static_cast<uint8_t>(v >> 16);
        out[1] = static_cast<uint8_t>(v >> 8);
        out[2] = static_cast<uint8_t>(v);
        out[3] = static_cast<uint8_t>(v >> 24);
    }
    up.texels = up.converted.data();
    return up;
}

}  // namespace

const char* name_of(dialect d) { return d == dialect::es_3_0 ? "OpenGL ES 3.0" : "OpenGL 3.3 core"; }

void request_context_attributes(dialect d) {
    const bool es = d == dialect::es_3_0;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
}

// On ES every float and int in highp: the device's arithmetic is the
// desktop's.
const char* shader_prefix(dialect d) {
    if (d == dialect::es_3_0)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n#define BGRA_COLOUR(v) ((v).bgra)\n";
    return "#version 330 core\n#define BGRA_COLOUR(v) (v)\n";
}

GLint vertex_colour_size(dialect d) { return d == dialect::es_3_0 ? 4 : GL_BGRA; }

// Desktop OpenGL takes every picture format as it is stored; ES takes
// R5G6B5 as it is and 32-bit texels as RGBA bytes.
texture_upload upload_of(const picture& pic, dialect d, bool has_rgb565) {
    if (pic.format == D3DFMT_R5G6B5)
        return {has_rgb565 ? GLenum{GL_RGB565} : GLenum{GL_RGB5}, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pic.texels.data(), {}};
    // A8R8G8B8 otherwise.
    if (d == dialect::es_3_0) return rgba_bytes_of(pic);
    return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pic.texels.data(), {}};
}

void set_clear_depth(dialect d, float depth) {
    if (d == dialect::es_3_0)
        glClearDepthf(depth);
    else
        glClearDepth(depth);
}

}  // namespace d3d::gl

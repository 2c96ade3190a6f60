// The two OpenGLs the device draws with, and what differs between them:
// desktop OpenGL 3.3 core, and OpenGL ES 3.0 (the browser's WebGL2, and
// the driver of a board that stops short of 3.3 core, such as a Raspberry
// Pi's). The context knows which one it is (gl_context.hpp); the device's
// code is the same for both and asks these few functions where they part.
#pragma once

#include <cstdint>
#include <vector>

#include "d3d/gl/gl_api.hpp"

namespace d3d {
struct picture;  // d3d/picture.hpp (which Windows' own headers must not meet in gl_context_windows.cpp)
}

namespace d3d::gl {

enum class dialect { core_3_3, es_3_0 };

// "OpenGL 3.3 core", "OpenGL ES 3.0": for the failure's text.
const char* name_of(dialect d);

// Asks SDL for a context of this kind: its version and profile.
void request_context_attributes(dialect d);

// The first lines of every shader: the language's version, on ES the
// precision the device's arithmetic needs, and BGRA_COLOUR(v), which puts
// a vertex colour fetched as vertex_colour_size says into RGBA order.
const char* shader_prefix(dialect d);

// How a vertex colour (D3DCOLOR: bytes B, G, R, A in memory) is fetched:
// GL_BGRA, reordered by desktop OpenGL itself, or 4 bytes as they lie,
// reordered by the shader on ES, which has no GL_BGRA there.
GLint vertex_colour_size(dialect d);

// A picture's texels as this OpenGL takes them: the internal format, the
// layout and type of the upload, and the bytes (the picture's own where
// they serve, a converted copy where they do not).
struct texture_upload {
    GLenum internal = 0, layout = 0, type = 0;
    const void* texels = nullptr;
    std::vector<uint8_t> converted;
};
texture_upload upload_of(const picture& pic, dialect d, bool has_rgb565);

// The depth a depth clear writes: ES has only the float form.
void set_clear_depth(dialect d, float depth);

}  // namespace d3d::gl

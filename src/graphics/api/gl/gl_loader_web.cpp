#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "graphics/api/gl/gl_errors.hpp"
#include "graphics/api/gl/gl_loader.hpp"
#include "support/browser_turn.hpp"

namespace d3d::gl {
namespace {

uint16_t texel16(const picture& pic, std::size_t i) {
    uint16_t v = 0;
    std::memcpy(&v, pic.texels.data() + 2 * i, 2);
    return v;
}

uint32_t texel32(const picture& pic, std::size_t i) {
    uint32_t v = 0;
    std::memcpy(&v, pic.texels.data() + 4 * i, 4);
    return v;
}

}  // namespace

// The browser's WebGL2 is OpenGL ES 3.0; SDL makes its context on the
// page's canvas.
void request_context_attributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

std::string context_shortfall() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return "the browser gives no WebGL2";
    return std::strstr(version, "OpenGL ES 3.") ? "" : std::string("the browser's ") + version + " is not WebGL2";
}

bool context_has_rgb565() { return true; }

// Every float and int in highp: the device's arithmetic is the desktop's.
const char* const shader_version =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n#define BGRA_COLOUR(v) ((v).bgra)\n";
const GLint vertex_colour_size = 4;

// ES takes 32-bit texels as RGBA bytes and 16-bit ones with alpha in the
// lowest bit, and has no R5G5B5 format: those pictures are converted.
texture_upload upload_of(const picture& pic, bool /*has_rgb565*/) {
    texture_upload up{GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pic.texels.data(), {}};
    const std::size_t count = static_cast<std::size_t>(pic.width) * pic.height;
    switch (pic.format) {
        case D3DFMT_R5G6B5: break;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5: {
            up = {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, nullptr, std::vector<uint8_t>(2 * count)};
            const bool keyed = pic.format == D3DFMT_A1R5G5B5;
            for (std::size_t i = 0; i < count; ++i) {
                const uint16_t v = texel16(pic, i);
                const auto alpha = static_cast<uint16_t>(keyed ? v >> 15 : 1);
                const auto out = static_cast<uint16_t>((v & 0x7FFF) << 1 | alpha);
                std::memcpy(up.converted.data() + 2 * i, &out, 2);
            }
            break;
        }
        default: {
            const bool opaque = pic.format == D3DFMT_X8R8G8B8;
            up = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, std::vector<uint8_t>(4 * count)};
            for (std::size_t i = 0; i < count; ++i) {
                const uint32_t v = texel32(pic, i);
                uint8_t* out = up.converted.data() + 4 * i;
                out[0] = static_cast<uint8_t>(v >> 16);
                out[1] = static_cast<uint8_t>(v >> 8);
                out[2] = static_cast<uint8_t>(v);
                out[3] = opaque ? 0xFF : static_cast<uint8_t>(v >> 24);
            }
            break;
        }
    }
    if (!up.converted.empty()) up.texels = up.converted.data();
    return up;
}

std::string depth_read_shortfall() { return "WebGL2 cannot read the depth buffer back"; }

// SDL's swap hands the browser its turn (ASYNCIFY): the page shows the
// frame, and counts it.
void present_window(SDL_Window* window) {
    SDL_GL_SwapWindow(window);
    support::browser_turn_taken();
    support::note_frame_shown();
}

// WebGL2 has no debug output: its errors are read with glGetError.
void watch_errors(context&) {}

}  // namespace d3d::gl

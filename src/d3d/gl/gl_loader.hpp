// What differs between the OpenGLs the device runs on: desktop OpenGL 3.3
// core through libepoxy (gl_loader_desktop.cpp) and the browser's WebGL2,
// OpenGL ES 3.0 (gl_loader_web.cpp). The device itself is written once,
// against what both have.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "d3d/gl/gl_api.hpp"
#include "d3d/picture.hpp"

namespace d3d::gl {

// Asks SDL for the context this OpenGL gives: its version and profile.
void request_context_attributes();

// Why no context was made, in this OpenGL's words: the context asked for
// and the cause (SDL's text on the desktop, the browser's own in the page).
std::string no_context_cause(const std::string& sdl_why);

// What the context made current lacks for the device, in words ("OpenGL
// 3.1 is older than 3.3"); empty when it has all.
std::string context_shortfall();

// Whether the 16-bit R5G6B5 internal format is there (the target and the
// 565 pictures are kept in it); GL_RGB5 stands in for it otherwise.
bool context_has_rgb565();

// The first lines of every shader: the language's version, on ES the
// precision the device's arithmetic needs, and BGRA_COLOUR(v), which puts
// a vertex colour fetched as vertex_colour_size says into RGBA order.
extern const char* const shader_version;

// How a vertex colour (D3DCOLOR: bytes B, G, R, A in memory) is fetched:
// GL_BGRA, reordered by desktop OpenGL itself, or 4 bytes as they lie,
// reordered by the shader on ES, which has no GL_BGRA there.
extern const GLint vertex_colour_size;

// A picture's texels as this OpenGL takes them: the internal format, the
// layout and type of the upload, and the bytes (the picture's own where
// they serve, a converted copy where they do not).
struct texture_upload {
    GLenum internal = 0, layout = 0, type = 0;
    const void* texels = nullptr;
    std::vector<uint8_t> converted;
};
texture_upload upload_of(const picture& pic, bool has_rgb565);

// Why the depth buffer cannot be read back here (empty where it can): the
// tests read it, the game never does.
std::string depth_read_shortfall();

// Shows the frame drawn into the window's framebuffer.
void present_window(SDL_Window* window);

}  // namespace d3d::gl

// What differs between the ways the device reaches OpenGL: libepoxy on
// Linux and Windows (gl_loader_desktop.cpp: OpenGL 3.3 core, and on Linux
// OpenGL ES 3.0 where 3.3 core is missing) and the browser's WebGL2
// (gl_loader_web.cpp). What differs between the two OpenGLs themselves is
// in gl_dialect.hpp; the device is written once, against what both have.
#pragma once

#include <SDL.h>

#include <string>

#include "d3d/gl/gl_api.hpp"
#include "d3d/gl/gl_dialect.hpp"

namespace d3d::gl {

// Readies the system's side of making a context: in the browser, listening
// for the page's refusal of one, whose words the failure keeps; nothing on
// the desktop.
void prepare_context();

// Why no context of the dialect was made, in this system's words: the
// context asked for and the cause (SDL's text on the desktop, less a
// system text that describes no failure; the browser's own in the page).
std::string no_context_cause(dialect d, const std::string& sdl_why);

// What the context made current lacks for the device as the dialect it was
// asked for, in words ("OpenGL 3.1 is older than 3.3"); empty when it has
// all.
std::string context_shortfall(dialect d);

// Whether the 16-bit R5G6B5 internal format is there (the target and the
// 565 pictures are kept in it): always on ES, on desktop OpenGL with 4.1
// or ARB_ES2_compatibility; GL_RGB5 stands in for it otherwise.
bool context_has_rgb565(dialect d);

// Why the depth buffer cannot be read back here (empty where it can): the
// tests read it, the game never does.
std::string depth_read_shortfall(dialect d);

// Shows the frame drawn into the window's framebuffer.
void present_window(SDL_Window* window);

}  // namespace d3d::gl

// The device's GL programs: building one from its sources, and the drawing
// programs with what their uniforms hold, so that a uniform is sent only
// when it changes.
#pragma once

#include <cstdint>

#include "d3d/gl/gl_api.hpp"
#include "d3d/gl/gl_dialect.hpp"

namespace d3d::gl {

// Compiles and links a program from the two sources in the dialect; raises E_FAIL with
// the driver's log when that fails.
GLuint build_program(dialect d, const char* vertex_source, const char* fragment_source);

// A fixed-function drawing program: one of the vertex shaders with the
// stage-0 fragment shader (gl_shaders.hpp).
struct drawing_program {
    GLuint name = 0;
    GLint matrix = -1, lighting = -1, textured = -1, target_size = -1;
    // What the program's uniforms hold now (-1: not yet set).
    int lighting_value = -1, textured_value = -1;
    uint64_t matrix_version = 0;
};
// Builds it and leaves it in use, its sampler on texture unit 0.
drawing_program make_drawing_program(dialect d, const char* vertex_source);

// Present's program and the empty vertex array it draws with; the scaled
// one has a linear sampler of its own, clamped at the edges as a blit is.
struct present_program {
    GLuint name = 0, vao = 0, sampler = 0;
    GLint origin = -1;
};
present_program make_present_program(dialect d);
present_program make_scaled_present_program(dialect d);

}  // namespace d3d::gl

/*
 * Compiles and links the device's shaders, looks up their uniforms and sets the values that never
 * change. Each step needs a current context, and a failed build raises after deleting the objects
 * it made. The make functions leave their new program in use, and the names they return are the
 * caller's to delete.
 */
#include "d3d/gl/gl_program.hpp"

#include <string>

#include "d3d/gl/gl_dialect.hpp"
#include "d3d/gl/gl_shaders.hpp"
#include "d3d/result.hpp"

namespace d3d::gl {
namespace {

// Raises with the driver's log when a shader did not compile or a program
// did not link, deleting the object.
template <class GetStatus, class GetLog, class Delete>
void check_built(GLuint object, GLenum status, GetStatus get_status, GetLog get_log, Delete destroy, const char* what) {
    GLint ok = 0;
    get_status(object, status, &ok);
    if (ok) return;
    // The log has to be read before the object is deleted. It is cut to 2047 characters and a
    // terminating zero.
    char log[2048] = {};
    get_log(object, sizeof log, nullptr, log);
    destroy(object);
    raise(E_FAIL, std::string("CreateDevice: ") + what + ": " + log);
}

GLuint compile(dialect d, GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    // The version line is the dialect's (gl_dialect.cpp).
    const char* const parts[] = {shader_prefix(d), source};
    // The prefix goes first because GLSL wants the version line before any other code. A null
    // length array means both strings end at their zero.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    check_built(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
                "a shader does not compile");
    return shader;
}

}  // namespace

GLuint build_program(dialect d, const char* vertex_source, const char* fragment_source) {
    const GLuint vs = compile(d, GL_VERTEX_SHADER, vertex_source);
    GLuint fs = 0;
    try {
        fs = compile(d, GL_FRAGMENT_SHADER, fragment_source);
    } catch (...) {
        // check_built deletes only the shader that failed, so the finished vertex shader has to be
        // released here.
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached is only marked for deletion and goes away with the program, so a
    // failed link leaves neither behind.
    glDeleteShader(vs);
    glDeleteShader(fs);
    check_built(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
                "the shaders do not link");
    return program;
}

drawing_program make_drawing_program(dialect d, const char* vertex_source) {
    drawing_program p;
    p.name = build_program(d, vertex_source, shaders::stage0_fragment);
    // A uniform the linked program does not use gets location -1, which the glUniform calls ignore
    // without an error.
    p.matrix = glGetUniformLocation(p.name, "world_view_projection");
    p.lighting = glGetUniformLocation(p.name, "lighting");
    p.textured = glGetUniformLocation(p.name, "textured");
    p.target_size = glGetUniformLocation(p.name, "target_size");
    glUseProgram(p.name);
    // glUniform1i acts on the program in use, hence glUseProgram first. The sampler reads texture
    // unit 0, and the program keeps that value, so it is set once.
    glUniform1i(glGetUniformLocation(p.name, "picture"), 0);
    return p;
}

present_program make_scaled_present_program(dialect d) {
    present_program p;
    p.name = build_program(d, shaders::scaled_present_vertex, shaders::scaled_present_fragment);
    glUseProgram(p.name);
    glUniform1i(glGetUniformLocation(p.name, "target"), 0);
    // The core profile refuses to draw without a vertex array object bound.
    glGenVertexArrays(1, &p.vao);
    glGenSamplers(1, &p.sampler);
    // While bound to a texture unit, a sampler object overrides the texture's own filtering and
    // wrapping, so the target's texture keeps its settings. Clamping keeps linear filtering from
    // blending in the opposite edge.
    glSamplerParameteri(p.sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(p.sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(p.sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(p.sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return p;
}

present_program make_present_program(dialect d) {
    present_program p;
    p.name = build_program(d, shaders::present_vertex, shaders::present_fragment);
    // Only this program looks up an origin; it makes no sampler object, so p.sampler keeps its
    // default.
    p.origin = glGetUniformLocation(p.name, "origin");
    glUseProgram(p.name);
    glUniform1i(glGetUniformLocation(p.name, "target"), 0);
    glGenVertexArrays(1, &p.vao);
    return p;
}

}  // namespace d3d::gl

/*
 * Judges the current context through libepoxy and, in debug builds, routes the driver's error
 * messages into the context object's report, which check_errors reads. The version checks and
 * watch_errors query OpenGL, so the context must already be current.
 */
#include <epoxy/gl.h>

#include <string>

#include "d3d/gl/gl_errors.hpp"
#include "d3d/gl/gl_loader.hpp"

namespace d3d::gl {
namespace {

#ifndef NDEBUG
void GLAPIENTRY on_debug_message(GLenum /*source*/, GLenum type, GLuint /*id*/, GLenum /*severity*/,
                                 GLsizei /*length*/, const GLchar* /*message*/, const void* user) {
    // The user pointer is the context registered in watch_errors. Only the fact of an error is
    // noted; its code is read later with glGetError.
    if (type == GL_DEBUG_TYPE_ERROR) static_cast<context*>(const_cast<void*>(user))->note_error_report();
}
#endif

}  // namespace

void prepare_context() {}

std::string no_context_cause(dialect d, const std::string& sdl_why) {
    return std::string("no ") + name_of(d) + " context" + (sdl_why.empty() ? "" : ": " + sdl_why);
}

std::string context_shortfall(dialect d) {
    const bool es = d == dialect::es_3_0;
    // Equality means the wrong kind: desktop OpenGL when ES was asked for, or ES when desktop was.
    if (epoxy_is_desktop_gl() == es) return std::string("the driver gave no ") + name_of(d) + " context";
    // Epoxy gives ten times the major version plus the minor: 31 is OpenGL 3.1, below 33, and is
    // split back into 3 and 1 for the text.
    const int version = epoxy_gl_version();
    if (version >= (es ? 30 : 33)) return "";
    return std::string(es ? "OpenGL ES " : "OpenGL ") + std::to_string(version / 10) + "." + std::to_string(version % 10) +
           " is older than " + (es ? "3.0" : "3.3");
}

bool context_has_rgb565(dialect d) {
    return d == dialect::es_3_0 || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
}

// OpenGL ES reads back colour only.
std::string depth_read_shortfall(dialect d) {
    return d == dialect::es_3_0 ? "OpenGL ES cannot read the depth buffer back" : "";
}

void present_window(SDL_Window* window) { SDL_GL_SwapWindow(window); }

void check_frame_errors(context& ctx) { check_errors(ctx, "Present"); }

// ES 3.0 has no context flags to ask: its errors are read with glGetError.
void watch_errors([[maybe_unused]] context& ctx) {
#ifndef NDEBUG
    if (ctx.language() == dialect::es_3_0) return;
    GLint flags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    if (!(flags & GL_CONTEXT_FLAG_DEBUG_BIT)) return;
    if (epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_KHR_debug")) return;
    glEnable(GL_DEBUG_OUTPUT);
    // Synchronous output runs the callback inside the failing call, so the report is there when
    // check_errors looks.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    // Errors only: the driver's remarks on performance and the like are no
    // failure of the game's.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    // Must follow the call that silences everything; in the other order errors would be silenced
    // too.
    glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    glDebugMessageCallback(on_debug_message, &ctx);
    ctx.set_debug_output();
#endif
}

}  // namespace d3d::gl

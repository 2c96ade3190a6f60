/*
 * Turns OpenGL's error flags into raised HRESULTs. Without NDEBUG, on a debug context, a driver
 * callback marks the context, and check_errors skips glGetError while no mark is set. Otherwise
 * check_errors asks glGetError on every call.
 */
#include "graphics/api/gl/gl_errors.hpp"

#include <string>

#include "graphics/api/result.hpp"

namespace d3d::gl {
namespace {

#ifndef NDEBUG
// user is the context given to watch_errors, so it must outlive the callback's registration.
void GLAPIENTRY on_debug_message(GLenum /*source*/, GLenum type, GLuint /*id*/, GLenum /*severity*/,
                                 GLsizei /*length*/, const GLchar* /*message*/, const void* user) {
    if (type == GL_DEBUG_TYPE_ERROR) static_cast<context*>(const_cast<void*>(user))->note_error_report();
}
#endif

}  // namespace

void watch_errors([[maybe_unused]] context& ctx) {
#ifndef NDEBUG
    GLint flags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    if (!(flags & GL_CONTEXT_FLAG_DEBUG_BIT)) return;
    if (epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_KHR_debug")) return;
    glEnable(GL_DEBUG_OUTPUT);
    // Synchronous reports arrive inside the failing GL call, so the mark is set before the check
    // that follows it.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    // Errors only: the driver's remarks on performance and the like are no
    // failure of the game's.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    glDebugMessageCallback(on_debug_message, &ctx);
    // Set only once the callback is in place, since from here on check_errors takes a missing mark
    // to mean no error.
    ctx.set_debug_output();
#endif
}

void check_errors(context& ctx, const char* call) {
    if (ctx.has_debug_output() && !ctx.take_error_report()) return;
    const GLenum first = glGetError();
    if (first == GL_NO_ERROR) return;
    // Empties any further flags, so that a later check does not blame its own call for them; only
    // the first is raised.
    while (glGetError() != GL_NO_ERROR) {
    }
    const char* name = "";
    switch (first) {
        case GL_INVALID_ENUM: name = "GL_INVALID_ENUM"; break;
        case GL_INVALID_VALUE: name = "GL_INVALID_VALUE"; break;
        case GL_INVALID_OPERATION: name = "GL_INVALID_OPERATION"; break;
        case GL_INVALID_FRAMEBUFFER_OPERATION: name = "GL_INVALID_FRAMEBUFFER_OPERATION"; break;
        case GL_OUT_OF_MEMORY: name = "GL_OUT_OF_MEMORY"; break;
        case GL_CONTEXT_LOST: name = "GL_CONTEXT_LOST"; break;
        default: name = "an unknown OpenGL error"; break;
    }
    const HRESULT code = first == GL_OUT_OF_MEMORY  ? D3DERR_OUTOFVIDEOMEMORY
                         : first == GL_CONTEXT_LOST ? D3DERR_DEVICELOST
                                                    : E_FAIL;
    raise(code, std::string(call) + ": OpenGL reported " + name);
}

}  // namespace d3d::gl

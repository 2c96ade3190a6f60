/*
 * Turns OpenGL's pending errors into a single raised error, whose code and name come from the
 * first one read.
 */
#include "d3d/gl/gl_errors.hpp"

#include <string>

#include "d3d/result.hpp"

namespace d3d::gl {

void check_errors(context& ctx, const char* call) {
    // With debug output on, a missing report spares the glGetError call; without it, glGetError is
    // asked each time.
    if (ctx.has_debug_output() && !ctx.take_error_report()) return;
    const GLenum first = glGetError();
    if (first == GL_NO_ERROR) return;
    // OpenGL can hold several error flags at once. Emptying them keeps a leftover from being
    // blamed on a later call.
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

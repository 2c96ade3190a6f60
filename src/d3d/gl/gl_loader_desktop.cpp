#include <epoxy/gl.h>

#include <string>

#include "d3d/gl/gl_errors.hpp"
#include "d3d/gl/gl_loader.hpp"

namespace d3d::gl {
namespace {

#ifndef NDEBUG
void GLAPIENTRY on_debug_message(GLenum /*source*/, GLenum type, GLuint /*id*/, GLenum /*severity*/,
                                 GLsizei /*length*/, const GLchar* /*message*/, const void* user) {
    if (type == GL_DEBUG_TYPE_ERROR) static_cast<context*>(const_cast<void*>(user))->note_error_report();
}
#endif

}  // namespace

void request_context_attributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

std::string no_context_cause(const std::string& sdl_why) {
    return "no OpenGL 3.3 core context" + (sdl_why.empty() ? "" : ": " + sdl_why);
}

std::string context_shortfall() {
    if (epoxy_is_desktop_gl() && epoxy_gl_version() >= 33) return "";
    const int version = epoxy_gl_version();
    return "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) + " is older than 3.3";
}

bool context_has_rgb565() { return epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"); }

const char* const shader_version = "#version 330 core\n#define BGRA_COLOUR(v) (v)\n";
const GLint vertex_colour_size = GL_BGRA;

// Desktop OpenGL takes every picture format as it is stored.
texture_upload upload_of(const picture& pic, bool has_rgb565) {
    // A8R8G8B8 unless R5G6B5.
    if (pic.format == D3DFMT_R5G6B5)
        return {has_rgb565 ? GLenum{GL_RGB565} : GLenum{GL_RGB5}, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pic.texels.data(), {}};
    return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pic.texels.data(), {}};
}

std::string depth_read_shortfall() { return ""; }

void present_window(SDL_Window* window) { SDL_GL_SwapWindow(window); }

void check_frame_errors(context& ctx) { check_errors(ctx, "Present"); }

void watch_errors([[maybe_unused]] context& ctx) {
#ifndef NDEBUG
    GLint flags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    if (!(flags & GL_CONTEXT_FLAG_DEBUG_BIT)) return;
    if (epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_KHR_debug")) return;
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    // Errors only: the driver's remarks on performance and the like are no
    // failure of the game's.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    glDebugMessageCallback(on_debug_message, &ctx);
    ctx.set_debug_output();
#endif
}

}  // namespace d3d::gl

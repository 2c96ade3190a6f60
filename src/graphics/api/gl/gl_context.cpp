/*
 * Creates, checks, moves and deletes the SDL OpenGL context that the device draws with, and builds
 * offscreen targets and shader programs in it. The free functions act on whichever context is
 * current, so the constructor or one of the make_current methods has to succeed before they are
 * called. Failures are raised as HRESULT errors, except that make_target and make_current_quietly
 * answer false.
 */
#include "graphics/api/gl/gl_context.hpp"

#include <string>

#include "graphics/api/result.hpp"

namespace d3d::gl {

context::context(SDL_Window* window, const char* call) : window_(window), window_id_(SDL_GetWindowID(window)) {
    // SDL reads these attributes when it creates the context, so setting them later would have no
    // effect on it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    handle_ = SDL_GL_CreateContext(window);
    if (!handle_) raise(D3DERR_NOTAVAILABLE, std::string(call) + ": no OpenGL 3.3 core context: " + SDL_GetError());
    if (SDL_GL_MakeCurrent(window, handle_) != 0) {
        // The text is copied first because deleting the context may replace SDL's error. The
        // handle is deleted by hand because a constructor that throws never runs the destructor.
        const std::string why = SDL_GetError();
        SDL_GL_DeleteContext(handle_);
        raise(D3DERR_NOTAVAILABLE, std::string(call) + ": the OpenGL context cannot be made current: " + why);
    }
    // epoxy gives ten times the major version plus the minor, so 3.3 is 33 and 4.1 is 41. It asks
    // the current context, so this follows SDL_GL_MakeCurrent, and the version is read before the
    // deletion.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        const int version = epoxy_gl_version();
        SDL_GL_DeleteContext(handle_);
        raise(D3DERR_NOTAVAILABLE, std::string(call) + ": OpenGL " + std::to_string(version / 10) + "." +
                                       std::to_string(version % 10) + " is older than 3.3");
    }
    has_rgb565_ = epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
}

context::~context() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GL_DeleteContext(handle_);
}

// Looks the window up by its id, because window_ may dangle once the window is destroyed and is
// only fit to be compared.
bool context::usable() const { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetWindowFromID(window_id_) == window_; }

void context::make_current(const char* call) {
    // Being current is not enough: the window can be destroyed while the context is still the
    // current one.
    if (SDL_GL_GetCurrentContext() == handle_ && usable()) return;
    if (!usable()) raise(D3DERR_DEVICELOST, std::string(call) + ": the device's window is gone");
    if (SDL_GL_MakeCurrent(window_, handle_) != 0)
        raise(D3DERR_DEVICELOST, std::string(call) + ": the OpenGL context is lost: " + SDL_GetError());
}

bool context::make_current_quietly() {
    if (!usable()) return false;
    return SDL_GL_GetCurrentContext() == handle_ || SDL_GL_MakeCurrent(window_, handle_) == 0;
}

void context::move_to(SDL_Window* window, const char* call) {
    // The old window is not checked, since it may already be destroyed, as the probe's hidden one
    // is. The members change only after SDL agrees, so a failure leaves them as they were.
    if (SDL_GL_MakeCurrent(window, handle_) != 0)
        raise(D3DERR_NOTAVAILABLE, std::string(call) + ": the OpenGL context cannot be made current: " + SDL_GetError());
    window_ = window;
    window_id_ = SDL_GetWindowID(window);
}

void check_errors(const char* call) {
    const GLenum first = glGetError();
    if (first == GL_NO_ERROR) return;
    // Several errors can be pending at once. The rest are discarded so that the next check does
    // not blame a later call for them.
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

// The names in `out` are overwritten, not deleted, so it should arrive empty. They are filled in
// even when the answer is false, and the caller then passes them to delete_target.
bool make_target(const context& ctx, int width, int height, bool with_depth, target& out) {
    out.width = width;
    out.height = height;
    glGenFramebuffers(1, &out.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, out.framebuffer);
    // The colour is a texture: Present draws it onto the window.
    glGenTextures(1, &out.colour);
    glBindTexture(GL_TEXTURE_2D, out.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, ctx.has_rgb565() ? GL_RGB565 : GL_RGB5, width, height, 0, GL_RGB,
                 GL_UNSIGNED_SHORT_5_6_5, nullptr);
    // The default minifying filter needs mipmaps, and without them this one-level texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Drawing into a texture that is also bound for sampling risks a feedback loop.
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out.colour, 0);
    if (with_depth) {
        glGenRenderbuffers(1, &out.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, out.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, out.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void delete_target(target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.colour) glDeleteTextures(1, &t.colour);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Zeroing the names makes a second call harmless and lets the struct be used again, as the
    // probe does.
    t = target{};
}

namespace {

// Raises with the driver's log when a shader did not compile or a program
// did not link, deleting the object.
template <class GetStatus, class GetLog, class Delete>
void check_built(GLuint object, GLenum status, GetStatus get_status, GetLog get_log, Delete destroy, const char* what) {
    GLint ok = 0;
    get_status(object, status, &ok);
    if (ok) return;
    // A longer log is cut to 2047 characters and the terminator. It is read before destroy, which
    // takes the log with it.
    char log[2048] = {};
    get_log(object, sizeof log, nullptr, log);
    destroy(object);
    raise(E_FAIL, std::string("CreateDevice: ") + what + ": " + log);
}

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    check_built(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
                "a shader does not compile");
    return shader;
}

}  // namespace

GLuint build_program(const char* vertex_source, const char* fragment_source) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source);
    GLuint fs = 0;
    // A failed fragment shader has already been deleted by check_built, so only the vertex shader
    // is left to release.
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragment_source);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go with the program, so a failed link
    // leaves just the program for check_built to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    check_built(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
                "the shaders do not link");
    return program;
}

}  // namespace d3d::gl

/*
 * Creates the OpenGL context by trying each dialect in turn, and afterwards makes it current for
 * whoever is about to call OpenGL. The window is remembered by pointer and by SDL id, so that a
 * destroyed window is noticed before it is used. Callers that can fail use make_current, which
 * raises; destructors use make_current_quietly, which does not.
 */
#include "d3d/gl/gl_context.hpp"

#include <string>

#include "d3d/gl/gl_errors.hpp"
#include "d3d/gl/gl_loader.hpp"
#include "d3d/result.hpp"

namespace d3d::gl {
namespace {

// Debug builds ask for a debug context (errors through the debug-output
// callback); a driver that has none gives a plain one.
SDL_GLContext create(SDL_Window* window, dialect d) {
    prepare_context();
    request_context_attributes(d);
#ifndef NDEBUG
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
    SDL_GLContext debug = SDL_GL_CreateContext(window);
    // SDL keeps attributes for later contexts, so the flag is cleared whether or not the debug
    // context was made; the plain attempt below depends on it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    if (debug) return debug;
#endif
    return SDL_GL_CreateContext(window);
}

}  // namespace

int make_current(SDL_Window* window, SDL_GLContext context) {
    const int result = SDL_GL_MakeCurrent(window, context);
    if (result == 0 && context) announce_current_context();
    return result;
}

// A dialect that gives no context, or one that falls short, adds its cause and the loop goes on.
// Only when the list runs out is the failure marked no_device.
context::context(SDL_Window* window, const char* call) : window_(window), window_id_(SDL_GetWindowID(window)) {
    std::string causes;  // each dialect's, "; " between
    for (const dialect d : dialects_to_try()) {
        SDL_ClearError();  // a text left from an earlier call is no cause of this failure
        handle_ = create(window, d);
        if (!handle_) {
            causes += std::string(causes.empty() ? "" : "; ") + no_context_cause(d, context_failure_text());
            continue;
        }
        if (gl::make_current(window, handle_) != 0) {
            // Copied before the context is deleted, as that SDL call may replace the text. This
            // failure ends the search at once.
            const std::string why = SDL_GetError();
            SDL_GL_DeleteContext(handle_);
            raise(D3DERR_NOTAVAILABLE, std::string(call) + ": the OpenGL context cannot be made current: " + why);
        }
        if (const std::string shortfall = context_shortfall(d); !shortfall.empty()) {
            // Released first, so that the context is not current when it is deleted.
            SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(handle_);
            handle_ = nullptr;
            causes += std::string(causes.empty() ? "" : "; ") + shortfall;
            continue;
        }
        dialect_ = d;
        has_rgb565_ = context_has_rgb565(d);
        watch_errors(*this);
        return;
    }
    raise(D3DERR_NOTAVAILABLE, std::string(call) + ": " + causes, {support::failure_kind::no_device});
}

context::~context() {
    // Once SDL's video has shut down, the handle must not be passed to SDL any more.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GL_DeleteContext(handle_);
}

// Looking up the id never touches window_ itself, which may point to a destroyed window.
bool context::usable() const { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetWindowFromID(window_id_) == window_; }

void context::make_current(const char* call) {
    if (SDL_GL_GetCurrentContext() == handle_ && usable()) return;
    if (!usable()) raise(D3DERR_DEVICELOST, std::string(call) + ": the device's window is gone");
    if (gl::make_current(window_, handle_) != 0)
        raise(D3DERR_DEVICELOST, std::string(call) + ": the OpenGL context is lost: " + SDL_GetError());
}

bool context::make_current_quietly() {
    if (!usable()) return false;
    return SDL_GL_GetCurrentContext() == handle_ || gl::make_current(window_, handle_) == 0;
}

void context::move_to(SDL_Window* window, const char* call) {
    if (gl::make_current(window, handle_) != 0)
        raise(D3DERR_NOTAVAILABLE, std::string(call) + ": the OpenGL context cannot be made current: " + SDL_GetError());
    // Recorded only after SDL has agreed, so a refusal leaves the old window on record.
    window_ = window;
    window_id_ = SDL_GetWindowID(window);
}

}  // namespace d3d::gl

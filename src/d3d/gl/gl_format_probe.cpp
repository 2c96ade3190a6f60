/*
 * Finds the available formats by building small targets in a real context, then puts back the
 * context that was current before. The context is handed on through kept only when both attempts
 * ran without an exception.
 */
#include "d3d/gl/gl_format_probe.hpp"

#include <utility>

#include "d3d/gl/gl_target.hpp"
#include "support/error.hpp"

namespace d3d::gl {

// The target's formats decide completeness, not its size, so a small one
// tells.
capabilities probe_formats(std::shared_ptr<context>& kept, SDL_Window* on) {
    capabilities found;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return found;
    SDL_Window* previous_window = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous_context = SDL_GL_GetCurrentContext();
    SDL_Window* window = on ? on : SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return found;
    try {
        auto ctx = std::make_shared<context>(window, "CheckDeviceFormat");
        target t;
        found.colour = make_target(*ctx, 16, 16, false, t);
        delete_target(t);
        // Depth is tried only after colour succeeded, so depth is never true alone.
        found.depth = found.colour && make_target(*ctx, 16, 16, true, t);
        delete_target(t);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Drops an error a failed target may have left, so the device inheriting this context does
        // not raise it.
        glGetError();
        ctx->take_error_report();
        kept = std::move(ctx);
    } catch (const support::error&) {
        // No usable context: nothing is available.
    }
    if (!on) {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_DestroyWindow(window);
    }
    if (previous_context) make_current(previous_window, previous_context);
    return found;
}

}  // namespace d3d::gl

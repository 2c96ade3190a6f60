// The OpenGL context: one context on an SDL window, OpenGL 3.3 core where
// the driver has it and else, on Linux, OpenGL ES 3.0 (the browser's is
// always ES 3.0), shared by the device and everything it makes (buffers
// and textures keep it alive, as the original's resources keep their
// device). In debug builds it is a debug context whose errors arrive
// through the debug-output callback (gl_errors.hpp).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "d3d/gl/gl_api.hpp"
#include "d3d/gl/gl_dialect.hpp"

namespace d3d::gl {

// SDL_GL_MakeCurrent, and the context made current announced to libepoxy:
// on Windows the GL functions' addresses can differ from one context to
// the next, and libepoxy must look them up again.
int make_current(SDL_Window* window, SDL_GLContext context);
// The announcement alone (a file a system: only Windows needs it).
void announce_current_context();
// The dialects a context is asked for, in order (a file a system: Linux
// falls back to ES 3.0, Windows has Direct3D 9 for that, the browser has
// only ES).
std::vector<dialect> dialects_to_try();
// SDL's text for the context it could not make, less a system text that
// describes no failure (a file a system: SDL for Windows adds the text of
// the last Windows error, which can be that of none, "Success." under Wine).
std::string context_failure_text();

class context {
public:
    // Creates a context on the window in the first dialect the driver
    // gives and makes it current; raises D3DERR_NOTAVAILABLE naming each
    // dialect's cause when it cannot.
    context(SDL_Window* window, const char* call);
    ~context();
    context(const context&) = delete;
    context& operator=(const context&) = delete;

    SDL_Window* window() const { return window_; }
    // Which OpenGL it is: what the device's shaders, vertex colours and
    // texel uploads are written in.
    dialect language() const { return dialect_; }
    // Whether GL calls can still be made: SDL's video is up and the window
    // still exists (at process end either may be gone before our objects).
    bool usable() const;
    // Makes the context current; raises D3DERR_DEVICELOST when the window
    // is gone or SDL refuses.
    void make_current(const char* call);
    // The same for destructors: answers false instead of raising.
    bool make_current_quietly();
    // Moves the context onto another window of the same pixel format and
    // makes it current there; raises D3DERR_NOTAVAILABLE when SDL refuses.
    void move_to(SDL_Window* window, const char* call);
    // Whether the driver has the 16-bit R5G6B5 internal format (GL 4.1 or
    // ARB_ES2_compatibility); GL_RGB5 stands in for it otherwise.
    bool has_rgb565() const { return has_rgb565_; }

    // Debug builds: whether errors are reported through the debug-output
    // callback, and whether one has been since it was last asked.
    bool has_debug_output() const { return debug_output_; }
    void set_debug_output() { debug_output_ = true; }
    void note_error_report() { error_reported_ = true; }
    bool take_error_report() {
        const bool reported = error_reported_;
        error_reported_ = false;
        return reported;
    }

private:
    SDL_Window* window_;
    uint32_t window_id_;
    SDL_GLContext handle_ = nullptr;
    dialect dialect_ = dialect::core_3_3;
    bool has_rgb565_ = false;
    bool debug_output_ = false;
    bool error_reported_ = false;
};

}  // namespace d3d::gl

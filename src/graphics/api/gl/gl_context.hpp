// The OpenGL side of the device: one 3.3 core context on an SDL window,
// shared by the device and everything it makes (buffers and textures keep
// it alive, as the original's resources keep their device), the offscreen
// target, shader building and GL error checks.
#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace d3d::gl {

class context {
public:
    // Creates a 3.3 core context on the window and makes it current;
    // raises D3DERR_NOTAVAILABLE naming the cause when it cannot.
    context(SDL_Window* window, const char* call);
    ~context();
    context(const context&) = delete;
    context& operator=(const context&) = delete;

    SDL_Window* window() const { return window_; }
    // Whether GL calls can still be made: SDL's video is up and the window
    // still exists (at process end either may be gone before our objects).
    bool usable() const;
    // Makes the context current; raises D3DERR_DEVICELOST when the window
    // is gone or SDL refuses.
    void make_current(const char* call);
    // The same for destructors: answers false instead of raising.
    bool make_current_quietly();
    // Whether the driver has the 16-bit R5G6B5 internal format (GL 4.1 or
    // ARB_ES2_compatibility); GL_RGB5 stands in for it otherwise.
    bool has_rgb565() const { return has_rgb565_; }

private:
    SDL_Window* window_;
    uint32_t window_id_;
    SDL_GLContext handle_ = nullptr;
    bool has_rgb565_ = false;
};

// Raises for any pending GL error: D3DERR_OUTOFVIDEOMEMORY for out of
// memory, D3DERR_DEVICELOST for a lost context, E_FAIL otherwise.
void check_errors(const char* call);

// The offscreen target: R5G6B5 colour and, when asked, 16-bit depth.
struct target {
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
};
// Makes one and answers whether OpenGL calls it complete; the framebuffer
// stays bound.
bool make_target(const context& ctx, int width, int height, bool with_depth, target& out);
void delete_target(target& t);

// Compiles and links a program from the two sources; raises E_FAIL with
// the driver's log when that fails.
GLuint build_program(const char* vertex_source, const char* fragment_source);

}  // namespace d3d::gl

// How OpenGL's errors become the game's errors.
//
// Debug builds: the context is a debug one and reports each error through
// the debug-output callback (GL_KHR_debug, synchronous), at the call that
// made it; every device call ends by looking at that report, so the error is
// raised by the call that caused it, and glGetError is asked only after a
// report (for the error's code). Without GL_KHR_debug, glGetError at the end
// of every device call.
//
// Release builds: glGetError only at the points where a failure must raise:
// making the device, a buffer or a texture, an upload, a read-back, and on
// the desktop Present once a frame; an error of a frame's clears and draws
// stays pending in OpenGL until then, and Present raises it.
#pragma once

#include "d3d/gl/gl_context.hpp"

namespace d3d::gl {

// Turns the debug-output callback on for the current context (debug builds,
// a debug context with GL_KHR_debug); does nothing otherwise, and nothing
// on WebGL2, which has none (gl_loader_*.cpp).
void watch_errors(context& ctx);

// Raises for a pending GL error: D3DERR_OUTOFVIDEOMEMORY for out of memory,
// D3DERR_DEVICELOST for a lost context, E_FAIL otherwise, the text
// "<call>: OpenGL reported <GL error name>".
void check_errors(context& ctx, const char* call);

// The errors of a frame, raised at its Present: read as check_errors reads
// them on the desktop; in the browser in debug builds only, its lost
// context being reported by the page (gl_loader_*.cpp).
void check_frame_errors(context& ctx);

// The same for the calls of the frame (Clear, DrawPrimitive): checked in
// debug builds only.
inline void check_errors_in_debug([[maybe_unused]] context& ctx, [[maybe_unused]] const char* call) {
#ifndef NDEBUG
    check_errors(ctx, call);
#endif
}

}  // namespace d3d::gl

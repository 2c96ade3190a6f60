#include <GLES3/gl3.h>

#include <cstring>
#include <string>

#include "d3d/gl/gl_errors.hpp"
#include "d3d/gl/gl_loader.hpp"
#include "support/browser_turn.hpp"

namespace d3d::gl {

// The browser's WebGL2 is OpenGL ES 3.0, the only dialect the page's
// context is made in.
std::string context_shortfall(dialect /*d: always ES*/) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return "the browser gives no WebGL2";
    return std::strstr(version, "OpenGL ES 3.") ? "" : std::string("the browser's ") + version + " is not WebGL2";
}

bool context_has_rgb565(dialect /*d*/) { return true; }

std::string depth_read_shortfall(dialect /*d*/) { return "WebGL2 cannot read the depth buffer back"; }

// SDL's swap hands the browser its turn (ASYNCIFY): the page shows the
// frame, and counts it.
void present_window(SDL_Window* window) {
    SDL_GL_SwapWindow(window);
    support::browser_turn_taken();
    support::note_frame_shown();
}

// WebGL2 has no debug output: its errors are read with glGetError.
void watch_errors(context&) {}

}  // namespace d3d::gl

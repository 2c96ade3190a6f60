#include "d3d/gl/gl_context.hpp"

#include <SDL.h>

#include <string>

namespace d3d::gl {

// GLX and EGL give one set of GL function addresses for every context.
void announce_current_context() {}

// SDL says only what failed here.
std::string context_failure_text() { return SDL_GetError(); }

// OpenGL 3.3 core where the driver has it, else OpenGL ES 3.0: a Raspberry
// Pi's driver (Mesa's v3d) and other boards' stop at OpenGL 3.1 but have ES.
std::vector<dialect> dialects_to_try() { return {dialect::core_3_3, dialect::es_3_0}; }

}  // namespace d3d::gl

#include "d3d/gl/gl_context.hpp"

#include <SDL.h>

#include <string>

namespace d3d::gl {

// The page's one WebGL context gives the one set of GL function addresses.
void announce_current_context() {}

// SDL says only what failed here.
std::string context_failure_text() { return SDL_GetError(); }

// WebGL2 is OpenGL ES 3.0.
std::vector<dialect> dialects_to_try() { return {dialect::es_3_0}; }

}  // namespace d3d::gl

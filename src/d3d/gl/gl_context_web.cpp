#include "d3d/gl/gl_context.hpp"

namespace d3d::gl {

// The page's one WebGL context gives the one set of GL function addresses.
void announce_current_context() {}

// WebGL2 is OpenGL ES 3.0.
std::vector<dialect> dialects_to_try() { return {dialect::es_3_0}; }

}  // namespace d3d::gl

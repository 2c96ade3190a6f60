#include "d3d/gl/gl_context.hpp"

namespace d3d::gl {

// The page's one WebGL context gives the one set of GL function addresses.
void announce_current_context() {}

}  // namespace d3d::gl

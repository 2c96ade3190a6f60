#include "d3d/gl/gl_context.hpp"

namespace d3d::gl {

// GLX and EGL give one set of GL function addresses for every context.
void announce_current_context() {}

}  // namespace d3d::gl

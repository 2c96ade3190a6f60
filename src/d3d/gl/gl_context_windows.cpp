#include <epoxy/wgl.h>

#include "d3d/gl/gl_context.hpp"

namespace d3d::gl {

// WGL's function addresses belong to the context current when they were
// looked up: libepoxy forgets its own when told that another one is.
void announce_current_context() { epoxy_handle_external_wglMakeCurrent(); }

// Where OpenGL 3.3 core is missing, Direct3D 9 draws (d3d/choice).
std::vector<dialect> dialects_to_try() { return {dialect::core_3_3}; }

}  // namespace d3d::gl

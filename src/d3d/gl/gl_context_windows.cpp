#include <epoxy/wgl.h>

#include "d3d/gl/gl_context.hpp"

namespace d3d::gl {

// WGL's function addresses belong to the context current when they were
// looked up: libepoxy forgets its own when told that another one is.
void announce_current_context() { epoxy_handle_external_wglMakeCurrent(); }

}  // namespace d3d::gl

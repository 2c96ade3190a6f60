/*
 * Packs the window callbacks into one hooks value and builds the backend around it. The lambda
 * holds its own copy, so every object it makes gets the same hooks.
 */
#include "d3d/gl/gl_backend.hpp"

#include <utility>

#include "d3d/device_backend.hpp"
#include "d3d/gl/gl_device.hpp"

namespace d3d::gl {

std::shared_ptr<d3d::backend> make_backend(window_finder find, cover_window cover, window_source probe_on) {
    const window_hooks hooks{std::move(find), std::move(cover), std::move(probe_on)};
    return make_device_backend([hooks] { return std::make_shared<gl_direct3d>(hooks); }, "an OpenGL one", is_gl,
                               make_texture);
}

}  // namespace d3d::gl

/*
 * Answers the device choice with OpenGL alone by passing each request on to the gl functions.
 */
#include "d3d/choice/system_backend.hpp"

#include <string>
#include <utility>
#include <vector>

#include "d3d/gl/gl_backend.hpp"
#include "d3d/gl/gl_device.hpp"

namespace d3d {

bool system_draws_on_opengl_window() { return true; }

// The window flag goes unused: with one device there is no order for it to decide.
std::shared_ptr<backend> make_system_backend(bool, window_finder find, cover_window cover,
                                             gl::window_source main_window) {
    return gl::make_backend(std::move(find), std::move(cover), std::move(main_window));
}

std::vector<uint16_t> read_drawn_target(IDirect3DDevice8& device) { return gl::read_target(device); }
std::string describe_device(IDirect3DDevice8& device) { return "OpenGL: " + gl::describe(device); }

}  // namespace d3d

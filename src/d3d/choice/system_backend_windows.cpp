#include "d3d/choice/system_backend.hpp"

#include <string>
#include <utility>
#include <vector>

#include "d3d/d3d9/d3d9_backend.hpp"
#include "d3d/d3d9/d3d9_diagnostics.hpp"
#include "d3d/fallback_backend.hpp"
#include "d3d/gl/gl_backend.hpp"
#include "d3d/gl/gl_device.hpp"

namespace d3d {

// Direct3D 9 first: it is what every Windows keeps drawing, behind the
// basic display adapter of a virtual machine, in a Remote Desktop session,
// on ARM and with the older drivers that stop at OpenGL 3.1. Where this
// computer lacks it (no d3d9.dll, or an adapter without what the game
// needs), the window is made for OpenGL and OpenGL 3.3 is tried first.
bool system_draws_on_opengl_window() { return !d3d9::what_this_computer_lacks().empty(); }

std::shared_ptr<backend> make_system_backend(bool opengl_window, window_finder find, cover_window cover,
                                             gl::window_source main_window) {
    named_backend direct3d9{"Direct3D 9", d3d9::make_backend(find, cover)};
    named_backend opengl{"OpenGL 3.3", gl::make_backend(std::move(find), std::move(cover), std::move(main_window))};
    if (opengl_window) return first_that_makes_a_device(std::move(opengl), std::move(direct3d9));
    return first_that_makes_a_device(std::move(direct3d9), std::move(opengl));
}

std::vector<uint16_t> read_drawn_target(IDirect3DDevice8& device) {
    return d3d9::is_d3d9(device) ? d3d9::read_target(device) : gl::read_target(device);
}

std::string describe_device(IDirect3DDevice8& device) {
    return d3d9::is_d3d9(device) ? "Direct3D 9: " + d3d9::describe(device) : "OpenGL: " + gl::describe(device);
}

}  // namespace d3d

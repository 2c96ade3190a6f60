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

// OpenGL 3.3 first, as the game has drawn on Windows so far, and Direct3D
// 9 where it makes no device: Direct3D 9 is what every Windows keeps
// drawing, behind the basic display adapter of a virtual machine, in a
// Remote Desktop session, on ARM and with the older drivers that stop at
// OpenGL 3.1. (Under Wine the Direct3D 9 device draws the game's pictures,
// but the mouse moves never turned the puzzle on it, while they do on
// OpenGL: until that is understood, it does not come first.)
std::shared_ptr<backend> make_system_backend(gl::window_finder find, cover_window cover, gl::window_source main_window) {
    auto direct3d9 = d3d9::make_backend(find, cover);
    auto opengl = gl::make_backend(std::move(find), std::move(cover), std::move(main_window));
    return first_that_makes_a_device({"OpenGL 3.3", std::move(opengl)}, {"Direct3D 9", std::move(direct3d9)});
}

std::vector<uint16_t> read_drawn_target(IDirect3DDevice8& device) {
    return d3d9::is_d3d9(device) ? d3d9::read_target(device) : gl::read_target(device);
}

std::string describe_device(IDirect3DDevice8& device) {
    return d3d9::is_d3d9(device) ? "Direct3D 9: " + d3d9::describe(device) : "OpenGL: " + gl::describe(device);
}

}  // namespace d3d

#include "d3d/choice/system_devices.hpp"

#include <string>
#include <utility>
#include <vector>

#include "d3d/d3d9/d3d9_backend.hpp"
#include "d3d/d3d9/d3d9_diagnostics.hpp"
#include "d3d/gl/gl_backend.hpp"
#include "d3d/gl/gl_device.hpp"

namespace d3d {

computer_offer what_this_computer_offers() { return {true, d3d9::what_this_computer_lacks()}; }

std::shared_ptr<backend> make_device_backend(device_kind device, window_finder find, cover_window cover,
                                             window_source main_window) {
    if (device == device_kind::direct3d9) return d3d9::make_backend(std::move(find), std::move(cover));
    return gl::make_backend(std::move(find), std::move(cover), std::move(main_window));
}

std::vector<uint16_t> read_drawn_target(IDirect3DDevice8& device) {
    return d3d9::is_d3d9(device) ? d3d9::read_target(device) : gl::read_target(device);
}

std::string describe_device(IDirect3DDevice8& device) {
    return d3d9::is_d3d9(device) ? "Direct3D 9: " + d3d9::describe(device) : "OpenGL: " + gl::describe(device);
}

}  // namespace d3d

/*
 * Supplies the Windows side of the device choice, with both devices present.
 */
#include "d3d/choice/system_devices.hpp"

#include <utility>

#include "d3d/d3d9/d3d9_backend.hpp"
#include "d3d/gl/gl_backend.hpp"

namespace d3d {

// Direct3D 9 is always offered here, so the text of what it lacks settles which device plan_for
// puts first.
computer_offer what_this_computer_offers() { return {true, d3d9::what_this_computer_lacks()}; }

std::shared_ptr<backend> make_device_backend(device_kind device, window_finder find, cover_window cover,
                                             window_source main_window) {
    if (device == device_kind::direct3d9) return d3d9::make_backend(std::move(find), std::move(cover));
    return gl::make_backend(std::move(find), std::move(cover), std::move(main_window));
}

}  // namespace d3d

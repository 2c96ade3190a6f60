/*
 * Turns what the computer offers into an ordered list of devices, then into one backend that
 * follows that order. plan_for decides from its argument alone, so its rule can be tried without
 * asking the system.
 */
#include "d3d/choice/device_plan.hpp"

#include <string>
#include <utility>
#include <vector>

#include "d3d/choice/system_devices.hpp"
#include "d3d/fallback_backend.hpp"

namespace d3d {

// An empty plan answers opengl, which also keeps front() off an empty vector.
window_kind device_plan::window() const { return devices.empty() ? window_kind::opengl : devices.front().window; }

device_plan plan_for(const computer_offer& offer) {
    const planned_device direct3d9{device_kind::direct3d9, window_kind::plain};
    const planned_device opengl{device_kind::opengl, window_kind::opengl};
    if (!offer.direct3d9) return {{opengl}};
    if (offer.direct3d9_lacks.empty()) return {{direct3d9, opengl}};
    return {{opengl, direct3d9}};
}

device_plan plan_devices() { return plan_for(what_this_computer_offers()); }

std::string name_of(device_kind device) { return device == device_kind::direct3d9 ? "Direct3D 9" : "OpenGL 3.3"; }

std::shared_ptr<backend> backend_for(const device_plan& plan, window_finder find, cover_window cover,
                                     window_source main_window) {
    std::vector<named_backend> tried;
    // The hooks are copied for each device, not moved, because a second device in the plan needs
    // them too.
    for (const planned_device& d : plan.devices)
        tried.push_back({name_of(d.device), make_device_backend(d.device, find, cover, main_window)});
    if (tried.size() == 1) return std::move(tried.front().maker);
    return first_that_makes_a_device(std::move(tried));
}

}  // namespace d3d

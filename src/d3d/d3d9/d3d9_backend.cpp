/*
 * Packs the window hooks into a factory that makes a Direct3D 9 object each time it is called, and
 * separately asks a temporary one what is missing.
 */
#include "d3d/d3d9/d3d9_backend.hpp"

#include <string>
#include <utility>

#include "d3d/d3d9/d3d9_device.hpp"
#include "d3d/d3d9/d3d9_direct3d.hpp"
#include "d3d/device_backend.hpp"
#include "support/error.hpp"

namespace d3d::d3d9 {

std::shared_ptr<d3d::backend> make_backend(window_finder find, cover_window cover, bool prefer_ex) {
    const window_hooks hooks{std::move(find), std::move(cover), {}};
    return make_device_backend([hooks, prefer_ex] { return std::make_shared<d3d9_direct3d>(hooks, prefer_ex); },
                               "a Direct3D 9 one", is_d3d9, make_texture);
}

std::string what_this_computer_lacks() {
    try {
        return d3d9_direct3d(window_hooks{}).shortfall();
    } catch (const support::error& e) {
        // A support::error raised on the way becomes the answer itself.
        return e.text();
    }
}

}  // namespace d3d::d3d9

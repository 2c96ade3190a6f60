// Which devices the program draws with: worked out once, before the main
// window opens, from what this computer offers. The plan is an ordered
// list of the devices to try, each with what its window needs; the main
// window is made for the first, and the backend tries them in that order,
// the device coming from the first that makes one.
//
// On Windows Direct3D 9 comes first, on a plain window: it is what every
// Windows keeps drawing, behind the basic display adapter of a virtual
// machine, in a Remote Desktop session, on ARM and with the older drivers
// that stop at OpenGL 3.1. Where its adapter lacks what the game needs (or
// there is no d3d9.dll), OpenGL comes first, on a window made for OpenGL.
// A window made for OpenGL takes a pixel format of OpenGL's for good, and
// Direct3D 9 presenting into such a window was seen to take some twenty
// times longer a frame under Wine (about 100 ms against 4 to 8) than into
// a plain one. Elsewhere OpenGL is the one device (WebGL2 in the browser;
// on Linux OpenGL 3.3 core, or OpenGL ES 3.0 where that is missing).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "d3d/backend.hpp"

namespace d3d {

enum class device_kind { direct3d9, opengl };

// What a device needs of the main window before the window is made.
enum class window_kind {
    plain,   // no pixel format of OpenGL's (Direct3D 9 presents fastest there)
    opengl,  // SDL_WINDOW_OPENGL: the device puts its context on it
};

struct planned_device {
    device_kind device;
    window_kind window;
};

struct device_plan {
    std::vector<planned_device> devices;  // in the order they are tried
    // What the main window is made for: what the first device needs.
    window_kind window() const;
};

// What this computer offers the devices, as the plan is made from it.
struct computer_offer {
    bool direct3d9 = false;        // this program has the Direct3D 9 device
    std::string direct3d9_lacks;   // what its adapter lacks for the game; "" for nothing
};

// The plan for such a computer (the rule above, in one place).
device_plan plan_for(const computer_offer& offer);

// The plan for this computer: asks the system once, before any window.
device_plan plan_devices();

// The device's name in a failure's text: "Direct3D 9", "OpenGL 3.3".
std::string name_of(device_kind device);

// The backend that tries the plan's devices in order, each handed what it
// needs of the windowing layer: the window lookup, the window-cover step
// and the main window. A plan of one device is that device's backend.
std::shared_ptr<backend> backend_for(const device_plan& plan, window_finder find, cover_window cover,
                                     window_source main_window);

}  // namespace d3d

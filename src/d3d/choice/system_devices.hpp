// What differs between the systems in the device choice, a file a system:
// what this computer offers the devices, and the backend of each device
// this program has.
#pragma once

#include <memory>

#include "d3d/backend.hpp"
#include "d3d/choice/device_plan.hpp"

namespace d3d {

computer_offer what_this_computer_offers();

// The device's backend; null for one this program does not have.
std::shared_ptr<backend> make_device_backend(device_kind device, window_finder find, cover_window cover,
                                             window_source main_window);

}  // namespace d3d

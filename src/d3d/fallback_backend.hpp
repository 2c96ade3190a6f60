// Backends in the order they are tried: the device comes from the first
// that makes one. The first that has a Direct3D object answers the depth
// check; when a CreateDevice fails, the next backend's is asked, with the
// depth format its own check allows. When none makes a device, CreateDevice
// raises a no_device failure whose text names each cause. Textures are
// made by the helper object of the backend whose device they are for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "d3d/backend.hpp"

namespace d3d {

struct named_backend {
    std::string name;  // for the failure's text: "Direct3D 9", "OpenGL 3.3"
    std::shared_ptr<backend> maker;
};

std::shared_ptr<backend> first_that_makes_a_device(std::vector<named_backend> backends);

}  // namespace d3d

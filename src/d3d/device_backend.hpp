// A drawing device's backend, as both drawing devices make theirs: its
// root object makes the device's Direct3D object, and its helper object is
// the shared picture loader (picture_d3dx) with the device's own textures.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "d3d/backend.hpp"
#include "d3d/d3d8.hpp"
#include "d3d/picture_d3dx.hpp"

namespace d3d {

using direct3d_maker = std::function<std::shared_ptr<IDirect3D8>()>;

// `kind` names the device in the helper's error ("an OpenGL one").
std::shared_ptr<backend> make_device_backend(direct3d_maker make_direct3d, std::string kind, device_test mine,
                                             texture_maker make_texture);

}  // namespace d3d

// Where the game's graphics objects come from. The program installs the
// OpenGL backend at start; tests install the headless one. The game itself
// only asks for "a new root object" and "a new helper object".
#pragma once

#include <memory>

#include "graphics/api/d3d8.hpp"

namespace d3d {

class backend {
public:
    virtual ~backend() = default;
    virtual std::shared_ptr<DirectX8> create_root() = 0;
    virtual std::shared_ptr<D3DX8> create_d3dx() = 0;
};

// Installs the backend the next create calls use (nullptr removes it).
void install_backend(std::shared_ptr<backend> b);

// Raise when no backend is installed or it cannot make the object.
std::shared_ptr<DirectX8> create_dx_root();
std::shared_ptr<D3DX8> create_d3dx();

}  // namespace d3d

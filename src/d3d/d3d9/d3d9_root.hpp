// The root object (DirectX8) on Direct3D 9: it makes the device-creating
// object, handing on the window hooks.
#pragma once

#include <memory>
#include <utility>

#include "d3d/d3d9/d3d9_direct3d.hpp"

namespace d3d::d3d9 {

class d3d9_root final : public DirectX8 {
public:
    explicit d3d9_root(window_hooks hooks) : hooks_(std::move(hooks)) {}
    std::shared_ptr<IDirect3D8> Direct3DCreate() override { return std::make_shared<d3d9_direct3d>(hooks_); }

private:
    window_hooks hooks_;
};

}  // namespace d3d::d3d9

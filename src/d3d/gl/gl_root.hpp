// The root object (DirectX8) on OpenGL: it makes the device-creating
// object, handing on the window hooks.
#pragma once

#include <memory>
#include <utility>

#include "d3d/d3d8.hpp"
#include "d3d/gl/gl_direct3d.hpp"

namespace d3d::gl {

class gl_root final : public DirectX8 {
public:
    explicit gl_root(window_hooks hooks) : hooks_(std::move(hooks)) {}
    std::shared_ptr<IDirect3D8> Direct3DCreate() override { return std::make_shared<gl_direct3d>(hooks_); }

private:
    window_hooks hooks_;
};

}  // namespace d3d::gl

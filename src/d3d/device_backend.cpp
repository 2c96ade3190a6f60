/*
 * Keeps the four things a drawing device supplies and builds the root and helper objects from them
 * on request. The Direct3D maker passes through the root and runs only when Direct3DCreate is
 * called, so making the backend or its root creates no Direct3D object.
 */
#include "d3d/device_backend.hpp"

#include <memory>
#include <string>
#include <utility>

namespace d3d {
namespace {

class device_root final : public DirectX8 {
public:
    explicit device_root(direct3d_maker make) : make_(std::move(make)) {}
    // Each call runs the maker again; what it returns or raises goes straight to the caller.
    std::shared_ptr<IDirect3D8> Direct3DCreate() override { return make_(); }

private:
    direct3d_maker make_;
};

class device_backend final : public backend {
public:
    device_backend(direct3d_maker make_direct3d, std::string kind, device_test mine, texture_maker make_texture)
        : make_direct3d_(std::move(make_direct3d)),
          kind_(std::move(kind)),
          mine_(std::move(mine)),
          make_texture_(std::move(make_texture)) {}
    // The members are copied, not moved, so that the backend can be asked again and the objects it
    // made do not depend on its lifetime.
    std::shared_ptr<DirectX8> create_root() override { return std::make_shared<device_root>(make_direct3d_); }
    std::shared_ptr<D3DX8> create_d3dx() override {
        return std::make_shared<picture_d3dx>(kind_, mine_, make_texture_);
    }

private:
    direct3d_maker make_direct3d_;
    std::string kind_;
    device_test mine_;
    texture_maker make_texture_;
};

}  // namespace

std::shared_ptr<backend> make_device_backend(direct3d_maker make_direct3d, std::string kind, device_test mine,
                                             texture_maker make_texture) {
    return std::make_shared<device_backend>(std::move(make_direct3d), std::move(kind), std::move(mine),
                                            std::move(make_texture));
}

}  // namespace d3d

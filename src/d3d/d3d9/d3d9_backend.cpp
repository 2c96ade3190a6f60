#include "d3d/d3d9/d3d9_backend.hpp"

#include <string>
#include <utility>

#include "d3d/d3d9/d3d9_device.hpp"
#include "d3d/d3d9/d3d9_direct3d.hpp"
#include "d3d/picture_d3dx.hpp"
#include "d3d/d3d9/d3d9_root.hpp"
#include "support/error.hpp"

namespace d3d::d3d9 {
namespace {

class d3d9_backend final : public d3d::backend {
public:
    explicit d3d9_backend(window_hooks hooks) : hooks_(std::move(hooks)) {}
    std::shared_ptr<DirectX8> create_root() override { return std::make_shared<d3d9_root>(hooks_); }
    std::shared_ptr<D3DX8> create_d3dx() override { return std::make_shared<picture_d3dx>("a Direct3D 9 one", is_d3d9, make_texture); }

private:
    window_hooks hooks_;
};

}  // namespace

std::shared_ptr<d3d::backend> make_backend(window_finder find, cover_window cover, bool prefer_ex) {
    return std::make_shared<d3d9_backend>(window_hooks{std::move(find), std::move(cover), prefer_ex});
}

std::string what_this_computer_lacks() {
    try {
        return d3d9_direct3d(window_hooks{}).shortfall();
    } catch (const support::error& e) {
        return e.text();
    }
}

}  // namespace d3d::d3d9

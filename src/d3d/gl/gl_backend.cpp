#include "d3d/gl/gl_backend.hpp"

#include <utility>

#include "d3d/gl/gl_device.hpp"
#include "d3d/picture_d3dx.hpp"
#include "d3d/gl/gl_root.hpp"

namespace d3d::gl {
namespace {

class gl_backend final : public d3d::backend {
public:
    explicit gl_backend(window_hooks hooks) : hooks_(std::move(hooks)) {}
    std::shared_ptr<DirectX8> create_root() override { return std::make_shared<gl_root>(hooks_); }
    std::shared_ptr<D3DX8> create_d3dx() override { return std::make_shared<picture_d3dx>("an OpenGL one", is_gl, make_texture); }

private:
    window_hooks hooks_;
};

}  // namespace

std::shared_ptr<d3d::backend> make_backend(window_finder find, cover_window cover, window_source probe_on) {
    return std::make_shared<gl_backend>(window_hooks{std::move(find), std::move(cover), std::move(probe_on)});
}

}  // namespace d3d::gl

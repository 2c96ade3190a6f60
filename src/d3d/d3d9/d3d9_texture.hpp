// IDirect3DTexture8 on Direct3D 9: the loaded picture's top level in a
// default-pool texture, filled through a system-memory one (a 9Ex device
// has no managed pool), and the picture kept to fill it again after a
// reset.
#pragma once

#include <memory>

#include "d3d/d3d9/d3d9_core.hpp"

namespace d3d::d3d9 {

class d3d9_texture final : public IDirect3DTexture8, public resource {
public:
    d3d9_texture(std::shared_ptr<core> home, picture pic);
    ~d3d9_texture() override;

    void release_for_reset() override { texture_.reset(); }
    void make_again(IDirect3DDevice9& device) override { make(device); }

    const core* home() const { return home_.get(); }
    IDirect3DTexture9* get() const { return texture_.get(); }

private:
    void make(IDirect3DDevice9& device);

    std::shared_ptr<core> home_;
    picture picture_;
    com_ptr<IDirect3DTexture9> texture_;
};

}  // namespace d3d::d3d9

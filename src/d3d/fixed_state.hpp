// The fixed-function state the game can set, with the defaults a new device
// starts from, shared by every device.
#pragma once

#include <cstdint>

#include "d3d/d3d8.hpp"

namespace d3d {

// The device's fixed-function state. Setters validate and raise before
// changing anything; each render state takes only the value the game sets
// it to. set_transform answers whether the matrix changed.
class fixed_state {
public:
    explicit fixed_state(bool has_depth);

    void set_render_state(uint32_t state, uint32_t value);

    bool set_transform(uint32_t kind, const D3DMATRIX& matrix);

    void set_vertex_shader(uint32_t fvf);
    uint32_t vertex_shader() const { return vertex_shader_; }

    void begin_scene();
    void end_scene();

    bool z_enable() const { return z_enable_ != 0; }
    bool alpha_blend() const { return alpha_blend_ != 0; }
    bool lighting() const { return lighting_ != 0; }
    uint32_t src_blend() const { return src_blend_; }
    uint32_t dest_blend() const { return dest_blend_; }
    uint32_t cull_mode() const { return cull_mode_; }
    const D3DMATRIX& world() const { return transforms_[0]; }
    const D3DMATRIX& view() const { return transforms_[1]; }
    const D3DMATRIX& projection() const { return transforms_[2]; }

private:
    uint32_t z_enable_;
    uint32_t src_blend_ = D3DBLEND_ONE;
    uint32_t dest_blend_ = D3DBLEND_ZERO;
    uint32_t cull_mode_ = D3DCULL_CCW;
    uint32_t alpha_blend_ = 0;
    uint32_t lighting_ = 1;
    D3DMATRIX transforms_[3];  // world, view, projection
    uint32_t vertex_shader_ = 0;
    bool in_scene_ = false;
};

}  // namespace d3d

/*
 * Holds the fixed-function settings as plain values that a device reads back when it draws. A
 * setter checks its arguments before it stores, so a refused call leaves the old state in place.
 * Scenes must open and close in turn, starting with begin_scene.
 */
#include "d3d/fixed_state.hpp"

#include <string>

#include "d3d/call_rules.hpp"
#include "d3d/d3dx8_math.hpp"
#include "d3d/result.hpp"

namespace d3d {
namespace {

std::string num(uint64_t v) { return std::to_string(v); }

// Where each transform kind lives in fixed_state::transforms_.
int transform_index(uint32_t kind) {
    // These indices must match world(), view() and projection(), which read slots 0, 1 and 2
    // directly.
    switch (kind) {
        case D3DTS_WORLD: return 0;
        case D3DTS_VIEW: return 1;
        case D3DTS_PROJECTION: return 2;
        default: raise(D3DERR_INVALIDCALL, "SetTransform: transform kind " + num(kind) + " is not supported");
    }
}

}  // namespace

// Depth testing starts on only for a device with a depth buffer. The matrices have no initialiser
// of their own, so they are set to identity here.
fixed_state::fixed_state(bool has_depth) : z_enable_(has_depth ? D3DZB_TRUE : 0) {
    for (D3DMATRIX& m : transforms_) D3DXMatrixIdentity(&m);
}

void fixed_state::set_render_state(uint32_t state, uint32_t value) {
    // Each state and the one value the game sets it to.
    struct setting {
        uint32_t state, value;
        uint32_t* slot;
    };
    // Built on each call because the slots point into this object. The match is exact:
    // D3DRS_ALPHABLENDENABLE takes 0xFFFFFFFF, and a plain 1 raises.
    const setting settings[] = {{D3DRS_ZENABLE, D3DZB_TRUE, &z_enable_},
                                {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, &src_blend_},
                                {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, &dest_blend_},
                                {D3DRS_CULLMODE, D3DCULL_NONE, &cull_mode_},
                                {D3DRS_ALPHABLENDENABLE, 0xFFFFFFFFu, &alpha_blend_},
                                {D3DRS_LIGHTING, 0, &lighting_}};
    for (const setting& s : settings) {
        if (s.state != state) continue;
        if (value != s.value)
            raise(D3DERR_INVALIDCALL, "SetRenderState: value " + num(value) + " for render state " + num(state) +
                                          " is not supported (only " + num(s.value) + ")");
        *s.slot = value;
        return;
    }
    raise(D3DERR_INVALIDCALL, "SetRenderState: render state " + num(state) + " is not supported");
}

bool fixed_state::set_transform(uint32_t kind, const D3DMATRIX& matrix) {
    // An unsupported kind raises here, before the comparison and the store.
    D3DMATRIX& slot = transforms_[transform_index(kind)];
    bool changed = false;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) changed = changed || slot.m[i][j] != matrix.m[i][j];
    // Stored even when nothing differed; the answer lets the caller skip work that depends on the
    // matrix.
    slot = matrix;
    return changed;
}

void fixed_state::set_vertex_shader(uint32_t fvf) {
    vertex_size(fvf);  // only the drawable formats
    vertex_shader_ = fvf;
}

void fixed_state::begin_scene() {
    if (in_scene_) raise(D3DERR_INVALIDCALL, "BeginScene: a scene is already open");
    in_scene_ = true;
}

void fixed_state::end_scene() {
    if (!in_scene_) raise(D3DERR_INVALIDCALL, "EndScene: no scene is open");
    in_scene_ = false;
}

}  // namespace d3d

// What Direct3D 9 holds now of the state the device sets, so that each
// piece is sent only when Direct3D 9 holds another (as the OpenGL device's
// state cache does): the game sets its texture and its buffer once a
// cubie, most of them the ones already set. Every state call of the device
// goes through here. A device made or reset holds Direct3D 9's defaults,
// which this does not know: forget() then, and everything is sent again.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "d3d/d3d9/d3d9_api.hpp"

namespace d3d::d3d9 {

class state_filter {
public:
    explicit state_filter(IDirect3DDevice9& device) : device_(&device) {}

    HRESULT render_state(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT sampler_state(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    HRESULT texture_stage_state(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT fvf(DWORD fvf);
    // Stage 0's texture and stream 0's buffer, the only ones the game sets.
    HRESULT texture(IDirect3DBaseTexture9* texture);
    HRESULT stream_source(IDirect3DVertexBuffer9* buffer, UINT stride);

    void forget();

private:
    // The value held for a key (the kind of state, its stage, its type):
    // the call is made only when it differs, and a call that fails leaves
    // the key unknown.
    template <class Send>
    HRESULT send(uint64_t key, uint64_t value, Send&& call);

    IDirect3DDevice9* device_;
    std::unordered_map<uint64_t, uint64_t> held_;
};

}  // namespace d3d::d3d9

/*
 * Remembers the last value the device accepted under each key and skips a call that would repeat
 * it. Setters of one value go through send; stream_source manages two keys by hand because one
 * device call sets both. The map starts empty, so the first call for a key reaches the device.
 */
#include "d3d/d3d9/d3d9_state_filter.hpp"

#include <cstdint>

namespace d3d::d3d9 {
namespace {

enum kind : uint64_t { render, sampler, stage, vertex_format, bound_texture, stream_buffer, stream_stride };

// The kind sits from bit 48, the index in bits 32 to 47 and the type below: sampler 1 with type 5
// gives 0x0001000100000005. An index must stay under 65536 or it would run into the kind.
constexpr uint64_t key_of(kind k, uint64_t index = 0, uint64_t type = 0) { return k << 48 | index << 32 | type; }

}  // namespace

template <class Send>
HRESULT state_filter::send(uint64_t key, uint64_t value, Send&& call) {
    const auto [at, fresh] = held_.try_emplace(key, value);
    // fresh marks a key just inserted with this very value; without that test the first call for a
    // key would be skipped.
    if (!fresh && at->second == value) return D3D_OK;
    at->second = value;
    const HRESULT result = call();
    if (FAILED(result)) held_.erase(key);
    return result;
}

HRESULT state_filter::render_state(D3DRENDERSTATETYPE state, DWORD value) {
    return send(key_of(render, 0, state), value, [&] { return device_->SetRenderState(state, value); });
}

HRESULT state_filter::sampler_state(DWORD index, D3DSAMPLERSTATETYPE type, DWORD value) {
    return send(key_of(sampler, index, type), value, [&] { return device_->SetSamplerState(index, type, value); });
}

HRESULT state_filter::texture_stage_state(DWORD index, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    return send(key_of(stage, index, type), value,
                [&] { return device_->SetTextureStageState(index, type, value); });
}

HRESULT state_filter::fvf(DWORD fvf) {
    return send(key_of(vertex_format), fvf, [&] { return device_->SetFVF(fvf); });
}

// Compared by address, and null is a value like another: a second unbinding in a row is not sent.
HRESULT state_filter::texture(IDirect3DBaseTexture9* texture) {
    return send(key_of(bound_texture), reinterpret_cast<uintptr_t>(texture),
                [&] { return device_->SetTexture(0, texture); });
}

HRESULT state_filter::stream_source(IDirect3DVertexBuffer9* buffer, UINT stride) {
    // One call sets both: sent when either differs.
    const auto b = held_.find(key_of(stream_buffer)), s = held_.find(key_of(stream_stride));
    if (b != held_.end() && s != held_.end() && b->second == reinterpret_cast<uintptr_t>(buffer) && s->second == stride)
        return D3D_OK;
    // Both are dropped before the call, so that a failure leaves neither claiming to be known.
    held_.erase(key_of(stream_buffer));
    held_.erase(key_of(stream_stride));
    const HRESULT result = device_->SetStreamSource(0, buffer, 0, stride);
    if (SUCCEEDED(result)) {
        held_[key_of(stream_buffer)] = reinterpret_cast<uintptr_t>(buffer);
        held_[key_of(stream_stride)] = stride;
    }
    return result;
}

void state_filter::forget() { held_.clear(); }

}  // namespace d3d::d3d9

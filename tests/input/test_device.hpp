// A device that only keeps vertex buffers: enough for turning slices.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "graphics/api/d3d8.hpp"
#include "graphics/initialize.hpp"

namespace mouse_test {

// Stands in for the graphics device while slices turn: install_test_device puts a test_device in
// initialize::device, its CreateVertexBuffer hands out these buffers of plain memory, and the
// count of buffers made tells a test how many steps ran.
class test_buffer : public d3d::IDirect3DVertexBuffer8 {
public:
    test_buffer(uint32_t length, uint32_t fvf) : bytes_(length), fvf_(fvf) {}
    uint32_t length() const override { return static_cast<uint32_t>(bytes_.size()); }
    uint32_t fvf() const override { return fvf_; }
    // Copies straight into the bytes, so offset + count must stay within length().
    void write(uint32_t offset, uint32_t count, const void* source) override {
        std::memcpy(bytes_.data() + offset, source, count);
    }

private:
    std::vector<unsigned char> bytes_;
    uint32_t fvf_;
};

class test_device : public d3d::IDirect3DDevice8 {
public:
    std::shared_ptr<d3d::IDirect3DVertexBuffer8> CreateVertexBuffer(uint32_t length, uint32_t, uint32_t fvf,
                                                                    uint32_t) override {
        // Counts every buffer ever made, including ones since released; the tests expect nine per
        // step of a slice, so a release after six steps, with four to go, adds 36.
        ++made_;
        return std::make_shared<test_buffer>(length, fvf);
    }
    // State, drawing and presenting do nothing, as turning needs only the buffers.
    void SetVertexShader(uint32_t) override {}
    void SetRenderState(uint32_t, uint32_t) override {}
    void SetTransform(uint32_t, const d3d::D3DMATRIX&) override {}
    void Clear(uint32_t, const d3d::D3DRECT*, uint32_t, uint32_t, float, uint32_t) override {}
    void BeginScene() override {}
    void EndScene() override {}
    void SetTexture(uint32_t, const std::shared_ptr<d3d::IDirect3DBaseTexture8>&) override {}
    void SetStreamSource(uint32_t, const std::shared_ptr<d3d::IDirect3DVertexBuffer8>&, uint32_t) override {}
    void DrawPrimitive(uint32_t, uint32_t, uint32_t) override {}
    void Present(const d3d::D3DRECT*, const d3d::D3DRECT*, uint32_t, const void*) override {}
    long long buffers_made() const { return made_; }

private:
    long long made_ = 0;
};

// Replaces the current device and starts the count at zero; the returned pointer shares ownership
// and keeps the concrete type, through which buffers_made() is read.
inline std::shared_ptr<test_device> install_test_device() {
    auto d = std::make_shared<test_device>();
    initialize::device = d;
    return d;
}

}  // namespace mouse_test

// IDirect3DVertexBuffer8 on Direct3D 9: a default-pool vertex buffer and
// its bytes as the game wrote them. Screen vertices go to the device half a
// pixel up and left (half_pixel.hpp).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "d3d/d3d9/d3d9_core.hpp"

namespace d3d::d3d9 {

class d3d9_buffer final : public IDirect3DVertexBuffer8, public resource {
public:
    d3d9_buffer(std::shared_ptr<core> home, uint32_t length, uint32_t fvf);
    ~d3d9_buffer() override;

    void write(uint32_t offset, uint32_t count, const void* source) override;
    void release_for_reset() override { buffer_.reset(); }
    void make_again(IDirect3DDevice9& device) override;

    const core* home() const { return home_.get(); }
    IDirect3DVertexBuffer9* get() const { return buffer_.get(); }
    uint32_t length() const { return static_cast<uint32_t>(bytes_.size()); }

private:
    void make(IDirect3DDevice9& device);
    // The kept bytes of [offset, offset + count) into the device's buffer.
    void send(uint32_t offset, uint32_t count, const char* call);

    std::shared_ptr<core> home_;
    uint32_t fvf_;
    std::vector<uint8_t> bytes_;
    com_ptr<IDirect3DVertexBuffer9> buffer_;
};

}  // namespace d3d::d3d9

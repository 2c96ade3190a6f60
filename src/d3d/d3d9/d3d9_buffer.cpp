#include "d3d/d3d9/d3d9_buffer.hpp"

#include <cstring>
#include <utility>
#include <vector>

#include "d3d/d3d9/d3d9_errors.hpp"
#include "d3d/d3d9/half_pixel.hpp"

namespace d3d::d3d9 {

d3d9_buffer::d3d9_buffer(std::shared_ptr<core> home, uint32_t length, uint32_t fvf)
    : home_(std::move(home)), fvf_(fvf), bytes_(length, 0) {
    make(home_->device());
    home_->enlist(this);
}

d3d9_buffer::~d3d9_buffer() { home_->dismiss(this); }

void d3d9_buffer::make(IDirect3DDevice9& device) {
    check(device.CreateVertexBuffer(static_cast<UINT>(bytes_.size()), D3DUSAGE_WRITEONLY, fvf_, ::D3DPOOL_DEFAULT,
                                    buffer_.out(), nullptr),
          "CreateVertexBuffer");
    send(0, static_cast<uint32_t>(bytes_.size()), "CreateVertexBuffer");
}

void d3d9_buffer::make_again(IDirect3DDevice9& device) { make(device); }

void d3d9_buffer::write(uint32_t offset, uint32_t count, const void* source) {
    check_buffer_write(length(), offset, count, source);
    if (count == 0) return;
    std::memcpy(bytes_.data() + offset, source, count);
    send(offset, count, "Upload");
}

void d3d9_buffer::send(uint32_t offset, uint32_t count, const char* call) {
    // Released (a lost device not reset yet, or a device the game has
    // released): the bytes are kept, and go to the buffer made again.
    if (count == 0 || !buffer_) return;
    const bool screen = fvf_ == fvf_screen;
    const uint32_t stride = vertex_size(fvf_);
    // Screen vertices are shifted whole: from the first one touched.
    const uint32_t from = screen ? offset / stride * stride : offset;
    const uint32_t bytes = offset + count - from;
    std::vector<uint8_t> sent(bytes_.begin() + from, bytes_.begin() + from + bytes);
    if (screen) shift_screen_vertices(sent.data(), sent.size(), stride);
    void* at = nullptr;
    check(buffer_->Lock(from, bytes, &at, 0), call);
    std::memcpy(at, sent.data(), bytes);
    check(buffer_->Unlock(), call);
}

}  // namespace d3d::d3d9

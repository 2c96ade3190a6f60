/*
 * Reads a Direct3D 9 device back for tests. The free functions turn the layer's device into a
 * d3d9_device through as_d3d9_device and pass the question on to its methods, two of which are
 * defined here. The watch instead holds a counted reference to Direct3D's own device, so that
 * device outlives the layer's hold on it until the watch is destroyed.
 */
#include "d3d/inspect/d3d9_inspect.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "d3d/d3d9/d3d9_device.hpp"
#include "d3d/d3d9/d3d9_errors.hpp"

namespace d3d::d3d9 {

std::vector<uint16_t> d3d9_device::read_colour() {
    if (!copy_target()) raise(D3DERR_DEVICELOST, "read_target: the target cannot be read back");
    D3DLOCKED_RECT locked{};
    check(read_back_->LockRect(&locked, nullptr, D3DLOCK_READONLY), "read_target");
    std::vector<uint16_t> texels(static_cast<size_t>(width_) * height_);
    // Rows are copied one by one because the locked surface's Pitch may be larger than the row's
    // width in bytes.
    for (int y = 0; y < height_; ++y)
        std::memcpy(texels.data() + static_cast<size_t>(y) * width_,
                    static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                    static_cast<size_t>(width_) * sizeof(uint16_t));
    read_back_->UnlockRect();
    return texels;
}

std::string d3d9_device::describe() {
    D3DADAPTER_IDENTIFIER9 id{};
    direct3d_->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &id);
    return std::string(id.Description) + (is_ex() ? "; Direct3D 9Ex" : "; Direct3D 9");
}

std::vector<uint16_t> read_target(IDirect3DDevice8& device) { return as_d3d9_device(device).read_colour(); }
present_rect last_present(IDirect3DDevice8& device) { return as_d3d9_device(device).last_present(); }
std::string describe(IDirect3DDevice8& device) { return as_d3d9_device(device).describe(); }
bool reset(IDirect3DDevice8& device) { return as_d3d9_device(device).reset(); }
uint64_t resets(IDirect3DDevice8& device) { return as_d3d9_device(device).resets(); }

direct3d_device_watch::direct3d_device_watch(IDirect3DDevice8& device)
    : device_(&as_d3d9_device(device).direct3d_device()) {
    static_cast<IDirect3DDevice9*>(device_)->AddRef();
}
direct3d_device_watch::~direct3d_device_watch() { static_cast<IDirect3DDevice9*>(device_)->Release(); }
unsigned long direct3d_device_watch::others() const {
    auto* d = static_cast<IDirect3DDevice9*>(device_);
    // Release returns the count left, so this pair reads it unchanged; with the watch alone it
    // goes 1, 2, 1 and the answer is 0.
    d->AddRef();
    return d->Release() - 1;
}

}  // namespace d3d::d3d9

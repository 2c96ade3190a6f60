// What tests read of a Direct3D 9 device (Windows only), without Direct3D
// 9's own header (whose names clash with the layer's): built into a room
// only tests and benchmarks link, never into the game. Each raises
// D3DERR_INVALIDCALL for a device that is not a Direct3D 9 one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3d/d3d8.hpp"
#include "support/letterbox.hpp"

namespace d3d::d3d9 {

// Where Present put the target: pixels of the back buffer, y down.
using present_rect = support::screen_rect;

// The offscreen target's texels as R5G6B5 values, top row first.
std::vector<uint16_t> read_target(IDirect3DDevice8& device);
present_rect last_present(IDirect3DDevice8& device);
// "<adapter>; Direct3D 9" or "<adapter>; Direct3D 9Ex".
std::string describe(IDirect3DDevice8& device);
// Releases everything, resets the device and makes it all again, as after
// a lost device; answers false when it cannot be reset yet (still lost).
bool reset(IDirect3DDevice8& device);
// How many resets the device has been through.
uint64_t resets(IDirect3DDevice8& device);

// Holds Direct3D's own device under a layer device, for a test to see it
// go: others() is how many references besides the watch's it still has
// (none once the layer has let go of it).
class direct3d_device_watch {
public:
    explicit direct3d_device_watch(IDirect3DDevice8& device);
    ~direct3d_device_watch();
    direct3d_device_watch(const direct3d_device_watch&) = delete;
    direct3d_device_watch& operator=(const direct3d_device_watch&) = delete;
    unsigned long others() const;

private:
    void* device_;  // an IDirect3DDevice9, one reference held
};

}  // namespace d3d::d3d9

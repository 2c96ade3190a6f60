// IDirect3DDevice8 on Direct3D 9: a windowed device on the game's
// screen-covering window, drawing into an offscreen 1024x768 R5G6B5 render
// target with a D16 depth surface, and at Present the target stretched into
// the letterbox of the window's back buffer (X8R8G8B8, the window's size),
// black beside it. The fixed-function pipeline draws as the game expects:
// texture times vertex colour with the texture's alpha, depth less-or-equal
// with writes, point sampling and wrapping, half a pixel shifted to meet
// OpenGL's pixel centres.
//
// A device lost (plain Direct3D 9: another program's full screen, the lock
// screen, a mode change) draws nothing until it can be reset; then it is
// reset and everything it made is made again from what the layer keeps. A
// window whose size changed gets a back buffer of its new size the same
// way. A minimised window is not presented to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "d3d/d3d9/d3d9_buffer.hpp"
#include "d3d/d3d9/d3d9_core.hpp"
#include "d3d/d3d9/d3d9_state_filter.hpp"
#include "d3d/d3d9/d3d9_texture.hpp"
#include "support/letterbox.hpp"

namespace d3d::d3d9 {

class d3d9_device final : public IDirect3DDevice8 {
public:
    // The device made on the window; params are the game's.
    d3d9_device(std::shared_ptr<core> home, com_ptr<IDirect3D9> direct3d, HWND window,
                const ::D3DPRESENT_PARAMETERS& presentation, const D3DPRESENT_PARAMETERS& params);
    ~d3d9_device() override;

    std::shared_ptr<IDirect3DVertexBuffer8> CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                               uint32_t pool) override;
    void SetVertexShader(uint32_t handle) override;
    void SetRenderState(uint32_t state, uint32_t value) override;
    void SetTransform(uint32_t kind, const D3DMATRIX& matrix) override;
    void Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color, float z,
               uint32_t stencil) override;
    void BeginScene() override;
    void EndScene() override;
    void SetTexture(uint32_t stage, const std::shared_ptr<IDirect3DBaseTexture8>& texture) override;
    void SetStreamSource(uint32_t stream, const std::shared_ptr<IDirect3DVertexBuffer8>& buffer,
                         uint32_t stride) override;
    void DrawPrimitive(uint32_t primitive_type, uint32_t start_vertex, uint32_t primitive_count) override;
    void Present(const D3DRECT* source, const D3DRECT* dest, uint32_t override_window,
                 const void* dirty_region) override;

    std::shared_ptr<IDirect3DTexture8> make_texture(const picture& pic);

    // Releases everything, resets the device and makes it all again, as
    // after a lost device; answers false when it cannot be reset yet.
    bool reset();
    bool is_ex() const { return home_->ex() != nullptr; }

    // For tests: defined (the first two) where the tests' reading of the
    // device is, d3d/inspect/, which the game does not link.
    std::vector<uint16_t> read_colour();
    std::string describe();
    support::screen_rect last_present() const { return last_present_; }
    IDirect3DDevice9& direct3d_device() const { return home_->device(); }
    uint64_t resets() const { return resets_; }

private:
    void make_surfaces();
    void apply_state();
    void apply_texture_stage();
    void apply_projection();
    // The target's texels into the system-memory copy (kept through a
    // reset); false when the device cannot give them.
    bool copy_target();
    // Whether the device can draw now: a lost one is reset once it can be.
    bool ready_to_present();

    std::shared_ptr<core> home_;
    com_ptr<IDirect3D9> direct3d_;
    HWND window_;
    ::D3DPRESENT_PARAMETERS presentation_;
    int width_, height_;
    bool has_depth_;
    fixed_state state_;
    state_filter filter_;
    com_ptr<IDirect3DSurface9> target_, depth_;
    com_ptr<IDirect3DSurface9> read_back_;  // system memory: lives through a reset
    std::shared_ptr<d3d9_texture> texture_;
    std::shared_ptr<d3d9_buffer> stream_;
    uint32_t stride_ = 0;
    bool lost_ = false;
    uint64_t resets_ = 0;
    support::screen_rect last_present_{0, 0, 0, 0};
};

// Whether a device is a Direct3D 9 one, and the device as one (raising
// D3DERR_INVALIDCALL for another).
bool is_d3d9(const IDirect3DDevice8& device);
d3d9_device& as_d3d9_device(IDirect3DDevice8& device);

// The helper object's texture of a loaded picture (picture_d3dx).
std::shared_ptr<IDirect3DTexture8> make_texture(IDirect3DDevice8& device, const picture& pic);

}  // namespace d3d::d3d9

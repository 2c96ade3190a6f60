// IDirect3DDevice8 on OpenGL 3.3 core: drawing into an offscreen 1024x768
// R5G6B5 target with a 16-bit depth buffer and scaling it onto the SDL
// window at Present. It reproduces the old fixed-function pipeline the game
// draws with: vertex colour times texture colour, alpha from the texture,
// depth test less-or-equal with writes, no lighting, point sampling with
// wrapping coordinates, world/view/projection row-vector matrices with
// depth 0..1, pre-transformed screen vertices.
//
// Each call checks its arguments first (call_rules.hpp), then translates.
// Also here: what tests and diagnostics read of a device.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "d3d/d3d8.hpp"
#include "d3d/fixed_state.hpp"
#include "d3d/gl/gl_api.hpp"
#include "d3d/gl/gl_buffer.hpp"
#include "d3d/gl/gl_context.hpp"
#include "d3d/gl/gl_program.hpp"
#include "d3d/gl/gl_state_cache.hpp"
#include "d3d/gl/gl_target.hpp"
#include "d3d/gl/gl_texture.hpp"
#include "d3d/gl/keyed_overlay.hpp"
#include "d3d/picture.hpp"

namespace d3d::gl {

// A rectangle of the window's drawable in GL coordinates: x, y of the lower
// left corner.
struct rectangle {
    int x, y, width, height;
};

// Where Present draws the target into the drawable: support::letterbox,
// turned into GL coordinates.
rectangle present_area(int drawable_width, int drawable_height, int target_width, int target_height);

class gl_device final : public IDirect3DDevice8 {
public:
    // On the window, with the context given (already moved onto it) or a
    // new one.
    gl_device(SDL_Window* window, const D3DPRESENT_PARAMETERS& params, std::shared_ptr<context> ctx);
    ~gl_device() override;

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

    // The helper object's CreateTextureFromFileEx, once the picture is loaded.
    std::shared_ptr<IDirect3DTexture8> make_texture(const picture& pic);

    std::vector<uint16_t> read_colour();
    std::vector<uint16_t> read_depth();
    rectangle last_present() const { return last_present_; }
    uint64_t keyed_overlay_draws() const { return keyed_overlay_draws_; }
    std::string describe();

private:
    std::vector<uint16_t> read(GLenum what, GLenum type, const char* call);
    void apply(uint32_t fvf);
    bool is_keyed_overlay(uint32_t primitive_type, uint32_t primitive_count) const;
    void draw_target(const rectangle& to, bool scaled);
    void release_gl();
    bool depth_tested() const { return has_depth_ && state_.z_enable(); }

    std::shared_ptr<context> ctx_;
    bool has_depth_;
    fixed_state state_;
    target target_;
    drawing_program lit_, screen_;
    present_program present_, scaled_;
    state_cache cache_;
    keyed_overlay overlay_;
    std::shared_ptr<gl_texture> texture_;
    std::shared_ptr<gl_buffer> stream_;
    uint32_t stride_ = 0;
    D3DMATRIX world_view_projection_{};
    bool matrix_stale_ = true;
    uint64_t matrix_version_ = 0;
    rectangle last_present_{0, 0, 0, 0};
    uint64_t keyed_overlay_draws_ = 0;
};

// For tests and diagnostics; each raises D3DERR_INVALIDCALL for a device
// that is not an OpenGL one.
// The offscreen target's texels as R5G6B5 values, top row first.
std::vector<uint16_t> read_target(IDirect3DDevice8& device);
// The target's depth values (0..65535), top row first; empty without depth.
std::vector<uint16_t> read_depth(IDirect3DDevice8& device);
// The rectangle the last Present drew into.
rectangle last_present(IDirect3DDevice8& device);
bool is_gl(const IDirect3DDevice8& device);
// The helper object's texture of a loaded picture (picture_d3dx).
std::shared_ptr<IDirect3DTexture8> make_texture(IDirect3DDevice8& device, const picture& pic);
// How many draws the keyed overlay drew in parts.
uint64_t keyed_overlay_draws(IDirect3DDevice8& device);
// "<renderer>; OpenGL <version>".
std::string describe(IDirect3DDevice8& device);

}  // namespace d3d::gl

/*
 * Keeps the game's state in state_, passes it on through filter_ or straight to the device, and
 * draws into target_, which Present stretches into the window's back buffer. Before each picture
 * is shown, ready_to_present looks for a lost device or a changed window size and calls reset when
 * it finds one. A reset releases the surfaces and the objects enlisted in the shared core, then
 * rebuilds them and sends the state again from the kept copies. The constructor uses the same two
 * steps, make_surfaces and then apply_state, so a new device and a reset one end up alike.
 */
#include "d3d/d3d9/d3d9_device.hpp"

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "d3d/d3d9/d3d9_errors.hpp"
#include "d3d/d3d9/half_pixel.hpp"
#include "support/letterbox.hpp"

namespace d3d::d3d9 {
namespace {

::D3DMATRIX as_d3d9(const D3DMATRIX& m) {
    ::D3DMATRIX out;
    // Copies raw bytes, so both matrix types must keep the same size and element order.
    std::memcpy(&out, &m, sizeof out);
    return out;
}

// The window's client area now: 0 x 0 while it is minimised.
SIZE client_size(HWND window) {
    // Zeroed first: if GetClientRect fails, the size reads as 0 x 0 and is treated like a
    // minimised window.
    RECT r{};
    GetClientRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

// Members are initialised in the order the class declares them: has_depth_ has to come before
// state_, and home_ before filter_, since each is used to build the other.
d3d9_device::d3d9_device(std::shared_ptr<core> home, com_ptr<IDirect3D9> direct3d, HWND window,
                         const ::D3DPRESENT_PARAMETERS& presentation, const D3DPRESENT_PARAMETERS& params)
    : home_(std::move(home)),
      direct3d_(std::move(direct3d)),
      window_(window),
      presentation_(presentation),
      width_(static_cast<int>(params.BackBufferWidth)),
      height_(static_cast<int>(params.BackBufferHeight)),
      has_depth_(wants_depth(params)),
      state_(has_depth_),
      filter_(home_->device()) {
    make_surfaces();
    apply_state();
}

// The surfaces are not enlisted in the core, so they are released here before let_go drops the
// device itself. Buffers the game still holds stay usable as objects, because each shares
// ownership of the core and keeps its own bytes.
d3d9_device::~d3d9_device() {
    texture_.reset();
    stream_.reset();
    target_.reset();
    depth_.reset();
    read_back_.reset();
    home_->let_go();
}

// The surfaces have the size the game asked for, not the window's, so a window resize changes only
// the back buffer.
void d3d9_device::make_surfaces() {
    IDirect3DDevice9& d = home_->device();
    const char* call = "CreateDevice";
    check(d.CreateRenderTarget(width_, height_, ::D3DFMT_R5G6B5, ::D3DMULTISAMPLE_NONE, 0, FALSE, target_.out(), nullptr),
          call);
    if (has_depth_)
        check(d.CreateDepthStencilSurface(width_, height_, ::D3DFMT_D16, ::D3DMULTISAMPLE_NONE, 0, FALSE, depth_.out(),
                                          nullptr),
              call);
    check(d.SetRenderTarget(0, target_.get()), call);
    // Without a depth surface depth_ is null, and this unbinds any depth surface the device had.
    check(d.SetDepthStencilSurface(depth_.get()), call);
    const D3DVIEWPORT9 whole{0, 0, static_cast<DWORD>(width_), static_cast<DWORD>(height_), 0.0f, 1.0f};
    check(d.SetViewport(&whole), call);
}

// Everything the device holds of the game's state, sent to a new or reset
// Direct3D 9 device, and the states the game never changes.
void d3d9_device::apply_state() {
    IDirect3DDevice9& d = home_->device();
    // The depth test is on only when a depth surface exists, whatever the game asked for.
    filter_.render_state(::D3DRS_ZENABLE, has_depth_ && state_.z_enable() ? TRUE : FALSE);
    filter_.render_state(::D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    filter_.render_state(::D3DRS_ZWRITEENABLE, TRUE);
    filter_.render_state(::D3DRS_LIGHTING, state_.lighting() ? TRUE : FALSE);
    filter_.render_state(::D3DRS_CULLMODE, state_.cull_mode());
    filter_.render_state(::D3DRS_ALPHABLENDENABLE, state_.alpha_blend() ? TRUE : FALSE);
    filter_.render_state(::D3DRS_SRCBLEND, state_.src_blend());
    filter_.render_state(::D3DRS_DESTBLEND, state_.dest_blend());
    filter_.render_state(::D3DRS_DITHERENABLE, FALSE);
    filter_.render_state(::D3DRS_SPECULARENABLE, FALSE);
    filter_.render_state(::D3DRS_FOGENABLE, FALSE);
    filter_.render_state(::D3DRS_ALPHATESTENABLE, FALSE);
    filter_.sampler_state(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    filter_.sampler_state(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    filter_.sampler_state(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    filter_.sampler_state(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    filter_.sampler_state(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    // Disabling stage 1 ends the texture cascade, so the result of stage 0 is the final colour.
    filter_.texture_stage_state(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    filter_.texture_stage_state(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    const ::D3DMATRIX world = as_d3d9(state_.world()), view = as_d3d9(state_.view());
    d.SetTransform(D3DTS_WORLD, &world);
    d.SetTransform(::D3DTS_VIEW, &view);
    apply_projection();
    // A zero handle means there is no vertex format to send yet.
    if (state_.vertex_shader()) filter_.fvf(state_.vertex_shader());
    // After a reset this must run once the buffers have been made again, since get() then gives
    // the new Direct3D object.
    filter_.stream_source(stream_ ? stream_->get() : nullptr, stride_);
    apply_texture_stage();
}

// Stage 0: texture times vertex colour, the texture's alpha; without a
// texture the vertex colour and its alpha.
void d3d9_device::apply_texture_stage() {
    filter_.texture(texture_ ? texture_->get() : nullptr);
    filter_.texture_stage_state(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    filter_.texture_stage_state(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    filter_.texture_stage_state(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    filter_.texture_stage_state(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // SELECTARG2 passes the vertex colour through untouched, so the texture argument set above has
    // no effect while no texture is bound.
    filter_.texture_stage_state(0, D3DTSS_COLOROP, texture_ ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
    filter_.texture_stage_state(0, D3DTSS_ALPHAOP, texture_ ? D3DTOP_SELECTARG1 : D3DTOP_SELECTARG2);
}

void d3d9_device::apply_projection() {
    // Starts from the unshifted matrix in state_ each time, so the shift never builds up over
    // repeated calls. Clip space is 2 wide, so half a pixel is 1/width of it: 1/1024 for a target
    // 1024 wide.
    const ::D3DMATRIX p = as_d3d9(with_half_pixel_shift(state_.projection(), width_, height_));
    home_->device().SetTransform(::D3DTS_PROJECTION, &p);
}

std::shared_ptr<IDirect3DVertexBuffer8> d3d9_device::CreateVertexBuffer(uint32_t length, uint32_t usage,
                                                                        uint32_t fvf, uint32_t pool) {
    check_vertex_buffer(length, usage, fvf, pool);
    // The buffer enlists itself in the core, which is how a reset finds it later.
    return std::make_shared<d3d9_buffer>(home_, length, fvf);
}

void d3d9_device::SetVertexShader(uint32_t handle) {
    state_.set_vertex_shader(handle);
    check(filter_.fvf(handle), "SetVertexShader");
}

void d3d9_device::SetRenderState(uint32_t state, uint32_t value) {
    state_.set_render_state(state, value);
    // state_ has already recorded the request; the value sent is worked out again, so that a
    // device without depth gets FALSE.
    if (state == d3d::D3DRS_ZENABLE) value = has_depth_ && state_.z_enable() ? TRUE : FALSE;
    check(filter_.render_state(static_cast<D3DRENDERSTATETYPE>(state), value), "SetRenderState");
}

void d3d9_device::SetTransform(uint32_t kind, const D3DMATRIX& matrix) {
    // When state_ answers false, nothing is sent to the device.
    if (!state_.set_transform(kind, matrix)) return;
    // The projection needs the half-pixel shift, so it must not go out as the game gave it.
    if (kind == D3DTS_PROJECTION) return apply_projection();
    const ::D3DMATRIX m = as_d3d9(matrix);
    check(home_->device().SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(kind), &m), "SetTransform");
}

void d3d9_device::BeginScene() {
    state_.begin_scene();
    check(home_->device().BeginScene(), "BeginScene");
}

void d3d9_device::EndScene() {
    state_.end_scene();
    check(home_->device().EndScene(), "EndScene");
}

void d3d9_device::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color, float z,
                        uint32_t stencil) {
    check_clear(count, rects, flags, color, z, stencil);
    // The arguments are checked and then left aside: the clear is fixed at black with zero alpha
    // and depth 1.0, over the whole viewport. The depth flag is added only with a depth surface,
    // because Direct3D 9 refuses to clear one that is not there.
    const DWORD what = D3DCLEAR_TARGET | (has_depth_ ? D3DCLEAR_ZBUFFER : 0);
    check(home_->device().Clear(0, nullptr, what, D3DCOLOR_ARGB(0, 0, 0, 0), 1.0f, 0), "Clear");
}

void d3d9_device::SetTexture(uint32_t stage, const std::shared_ptr<IDirect3DBaseTexture8>& texture) {
    check_texture_stage(stage);
    // A texture counts as this device's own when both share the same core.
    texture_ = own<d3d9_texture>(
        texture, [&](const d3d9_texture& t) { return t.home() == home_.get(); }, "SetTexture", "texture");
    // The stage's operations depend on whether there is a texture, so they are sent along with it.
    apply_texture_stage();
}

void d3d9_device::SetStreamSource(uint32_t stream, const std::shared_ptr<IDirect3DVertexBuffer8>& buffer,
                                  uint32_t stride) {
    check_stream(stream);
    stream_ = own<d3d9_buffer>(
        buffer, [&](const d3d9_buffer& b) { return b.home() == home_.get(); }, "SetStreamSource", "vertex buffer");
    // Kept for the range check in DrawPrimitive and for binding the stream again after a reset.
    stride_ = stride;
    check(filter_.stream_source(stream_ ? stream_->get() : nullptr, stride), "SetStreamSource");
}

void d3d9_device::DrawPrimitive(uint32_t primitive_type, uint32_t start_vertex, uint32_t primitive_count) {
    // The length and stride let the draw be checked against the bound buffer before Direct3D sees
    // it; a count of zero vertices draws nothing.
    const uint32_t vertices = check_draw(state_.vertex_shader(), stream_ != nullptr, stream_ ? stream_->length() : 0,
                                         stride_, primitive_type, start_vertex, primitive_count);
    if (vertices == 0) return;
    check(home_->device().DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(primitive_type), start_vertex,
                                        primitive_count),
          "DrawPrimitive");
}

// An Ex device is asked for its state at every Present. A plain one is asked only while lost_ is
// set, by a Present that reported the loss or by a failed reset.
bool d3d9_device::ready_to_present() {
    if (IDirect3DDevice9Ex* ex = home_->ex()) {
        const HRESULT state = ex->CheckDeviceState(window_);
        if (state == D3DERR_DEVICEREMOVED) raise(static_cast<int32_t>(state), "Present: the display adapter is gone");
        if (state == D3DERR_DEVICELOST || state == D3DERR_DEVICEHUNG) return reset();
    } else if (lost_) {
        const HRESULT state = home_->device().TestCooperativeLevel();
        if (state == D3DERR_DEVICELOST) return false;  // not yet: the picture comes back when it can
        // D3D_OK goes through reset too, because lost_ is still set and only reset clears it.
        if (state == D3DERR_DEVICENOTRESET || state == D3D_OK) return reset();
        check(state, "Present");
    }
    const SIZE now = client_size(window_);
    if (now.cx <= 0 || now.cy <= 0) return false;  // minimised: nothing to show
    // The back buffer follows the window: one of 1920x1080 in a window now 1280x720 leads to a
    // reset.
    if (static_cast<UINT>(now.cx) != presentation_.BackBufferWidth ||
        static_cast<UINT>(now.cy) != presentation_.BackBufferHeight)
        return reset();
    return true;
}

// The order matters. Bound objects are let go first, since Direct3D 9 will not reset while
// default-pool objects are still referenced. Afterwards the surfaces come first, then the kept
// picture, then the enlisted objects, and the state last because it binds the remade texture and
// buffer.
bool d3d9_device::reset() {
    IDirect3DDevice9& d = home_->device();
    d.SetStreamSource(0, nullptr, 0, 0);
    d.SetTexture(0, nullptr);
    // The picture drawn last goes through the reset: a new window size
    // shows it at once. A lost device has lost it already.
    const bool kept = !lost_ && copy_target();
    target_.reset();
    depth_.reset();
    home_->release_all();
    const SIZE now = client_size(window_);
    // A minimised window has no size to take, so the previous one stays.
    if (now.cx > 0 && now.cy > 0) {
        presentation_.BackBufferWidth = static_cast<UINT>(now.cx);
        presentation_.BackBufferHeight = static_cast<UINT>(now.cy);
    }
    ::D3DPRESENT_PARAMETERS asked = presentation_;
    // The call may write into the parameters it is given, so it gets a copy and presentation_
    // keeps what was asked.
    const HRESULT result = home_->ex() ? home_->ex()->ResetEx(&asked, nullptr) : d.Reset(&asked);
    filter_.forget();  // a reset device holds Direct3D 9's defaults
    // Set before the result is checked, so a failure of another kind also leaves the device marked
    // lost.
    lost_ = FAILED(result);
    // A device still lost is an expected answer, not an error: the caller skips this picture and a
    // later Present tries again.
    if (result != D3DERR_DEVICELOST) check(result, "Reset");
    if (lost_) return false;
    ++resets_;
    make_surfaces();
    // UpdateSurface copies from system memory to the default pool and needs equal formats; both
    // surfaces are R5G6B5 and of the same size.
    if (kept) check(d.UpdateSurface(read_back_.get(), nullptr, target_.get(), nullptr), "Reset");
    home_->make_all_again();
    apply_state();
    return true;
}

void d3d9_device::Present(const D3DRECT* source, const D3DRECT* dest, uint32_t override_window,
                          const void* dirty_region) {
    check_present(source, dest, override_window, dirty_region);
    // Nothing is shown this time, but the game sees no error and carries on.
    if (!ready_to_present()) return;
    IDirect3DDevice9& d = home_->device();
    com_ptr<IDirect3DSurface9> back;
    check(d.GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.out()), "Present");
    const int bw = static_cast<int>(presentation_.BackBufferWidth), bh = static_cast<int>(presentation_.BackBufferHeight);
    const support::screen_rect box = support::letterbox(bw, bh, width_, height_);
    const RECT to{box.x, box.y, box.x + box.width, box.y + box.height};
    // Black is needed only where the picture leaves bars. In a 1920x1080 window a 1024x768 picture
    // becomes 1440x1080 with 240 pixels free on each side, so the fill runs; in a 1024x768 window
    // it does not.
    if (box.width != bw || box.height != bh) check(d.ColorFill(back.get(), nullptr, D3DCOLOR_XRGB(0, 0, 0)), "Present");
    // A picture shown at its own size is copied texel for texel; linear filtering is used only
    // when it is stretched or shrunk.
    const bool scaled = box.width != width_ || box.height != height_;
    check(d.StretchRect(target_.get(), nullptr, back.get(), &to, scaled ? D3DTEXF_LINEAR : D3DTEXF_POINT), "Present");
    back.reset();
    const HRESULT result = d.Present(nullptr, nullptr, nullptr, nullptr);
    last_present_ = box;
    // The loss is only noted here; ready_to_present deals with it at a later call.
    if (result == D3DERR_DEVICELOST) {
        lost_ = true;
        return;
    }
    check(result, "Present");
}

std::shared_ptr<IDirect3DTexture8> d3d9_device::make_texture(const picture& pic) {
    auto texture = std::make_shared<d3d9_texture>(home_, pic);
    return texture;
}

// GetRenderTargetData needs a system-memory surface of the target's size and format. It is made on
// first use and then kept, and if it cannot be made the reset goes on without the old picture.
bool d3d9_device::copy_target() {
    IDirect3DDevice9& d = home_->device();
    if (!read_back_ && FAILED(d.CreateOffscreenPlainSurface(width_, height_, ::D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM,
                                                            read_back_.out(), nullptr)))
        return false;
    return SUCCEEDED(d.GetRenderTargetData(target_.get(), read_back_.get()));
}

d3d9_device& as_d3d9_device(IDirect3DDevice8& device) {
    auto* d = dynamic_cast<d3d9_device*>(&device);
    if (!d) raise(D3DERR_INVALIDCALL, "the device is not a Direct3D 9 one");
    return *d;
}

// Raises for a device of another backend, through as_d3d9_device.
std::shared_ptr<IDirect3DTexture8> make_texture(IDirect3DDevice8& device, const picture& pic) {
    return as_d3d9_device(device).make_texture(pic);
}
bool is_d3d9(const IDirect3DDevice8& device) { return dynamic_cast<const d3d9_device*>(&device) != nullptr; }

}  // namespace d3d::d3d9

/*
 * Stands in for Direct3D without drawing: calls are checked, logged and counted, and objects keep
 * just the state that later checks need. A call typically goes through recorder::run with its
 * name, a function that makes the log entry and a function that does the work. The backend makes
 * the root and the D3DX object; the root leads to the Direct3D object and that to devices, which
 * make buffers. All share one recorder, which numbers them and by which they recognise one
 * another.
 */
#include "d3d/headless/headless_device.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "d3d/picture.hpp"
#include "d3d/picture_read_ahead.hpp"
#include "d3d/result.hpp"
#include "support/float_text.hpp"

namespace d3d::headless {

// --- Argument text.

std::string arg(uint32_t v) { return std::to_string(v); }
std::string arg(int32_t v) { return std::to_string(v); }
std::string arg(float v) { return support::float_text(v); }
std::string arg(const std::string& v) { return v; }
// The pointer must not be null, as a std::string cannot be made from one; callers with an optional
// pointer write the word null themselves.
std::string arg(const char* v) { return v; }

namespace {

std::string rect_arg(const D3DRECT* r) {
    if (!r) return "null";
    return "{" + arg(r->x1) + ", " + arg(r->y1) + ", " + arg(r->x2) + ", " + arg(r->y2) + "}";
}

// A null pointer and an empty list stay apart in the log: the first gives null, the second, with a
// count of 0, gives {}. Two rectangles come out as nested braces, {{0, 0, 8, 8}, {8, 0, 16, 8}}.
std::string rects_arg(uint32_t count, const D3DRECT* rects) {
    if (!rects) return "null";
    std::string s = "{";
    for (uint32_t i = 0; i < count; ++i) s += (i ? ", " : "") + rect_arg(rects + i);
    return s + "}";
}

std::string params_arg(const D3DPRESENT_PARAMETERS& p) {
    // The order here is the order in the log text, where the values stand without names, so moving
    // one changes what a logged line means.
    const uint32_t fields[] = {p.BackBufferWidth,
                               p.BackBufferHeight,
                               p.BackBufferFormat,
                               p.BackBufferCount,
                               p.MultiSampleType,
                               p.SwapEffect,
                               p.hDeviceWindow,
                               p.Windowed,
                               p.EnableAutoDepthStencil,
                               p.AutoDepthStencilFormat,
                               p.Flags,
                               p.FullScreen_RefreshRateInHz,
                               p.FullScreen_PresentationInterval};
    std::string s = "{";
    for (size_t i = 0; i < std::size(fields); ++i) s += (i ? ", " : "") + arg(fields[i]);
    return s + "}";
}

// An object the device made itself; anything else is another device's.
template <class T, class U>
std::shared_ptr<T> own_by(const object& device, const std::shared_ptr<U>& p, const char* call, const char* what) {
    // Both tests are needed. Ids are handed out by a recorder, so devices of two recorders can
    // have the same id, and one recorder can have several devices.
    return own<T>(
        p, [&](const T& o) { return o.home() == device.home() && o.device() == device.id(); }, call, what);
}

// Answers format questions and makes devices from the recorder's configured answers instead of
// asking a real display.
class recorded_d3d final : public IDirect3D8, public object {
public:
    recorded_d3d(std::shared_ptr<recorder> rec, cover_window cover) : object(rec, "d3d"), cover_(std::move(cover)) {}

    HRESULT CheckDeviceFormat(uint32_t adapter, uint32_t device_type, uint32_t adapter_format, uint32_t usage,
                              uint32_t resource_type, uint32_t check_format) override {
        return recorder_->run(
            "CheckDeviceFormat",
            [&] {
                return entry("CheckDeviceFormat", adapter, device_type, adapter_format, usage, resource_type,
                             check_format);
            },
            [&]() -> HRESULT {
                // The display format is judged before the format asked about, so when both are
                // refused the caller gets the display's answer.
                if (adapter != D3DADAPTER_DEFAULT || device_type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
                const HRESULT display = recorder_->check_answer(adapter_format);
                if (display != D3D_OK) return display;
                return recorder_->check_answer(check_format);
            });
    }

    std::shared_ptr<IDirect3DDevice8> CreateDevice(uint32_t adapter, uint32_t device_type, uint32_t focus_window,
                                                   uint32_t behaviour_flags, D3DPRESENT_PARAMETERS& params) override {
        return recorder_->run(
            "CreateDevice",
            [&] {
                return entry("CreateDevice", adapter, device_type, focus_window, behaviour_flags, params_arg(params));
            },
            [&]() -> std::shared_ptr<IDirect3DDevice8> {
                if (adapter != D3DADAPTER_DEFAULT || device_type != D3DDEVTYPE_HAL)
                    raise(D3DERR_INVALIDCALL, "CreateDevice: only adapter 0 and the HAL device");
                // The checks run from the general to the particular, and the first that fails
                // decides the error. Depth is asked about only when the parameters want it, so a
                // display without D16 can still give a device without depth.
                check_present_parameters(params);
                if (recorder_->check_answer(params.BackBufferFormat) != D3D_OK)
                    raise(D3DERR_NOTAVAILABLE, "CreateDevice: the display offers no R5G6B5 back buffer");
                if (wants_depth(params) && recorder_->check_answer(D3DFMT_D16) != D3D_OK)
                    raise(D3DERR_NOTAVAILABLE, "CreateDevice: the display offers no D16 depth buffer");
                // The window is covered only for a full-screen device and after every check above
                // has passed, so a refused request leaves it alone. An empty cover_ means that
                // there is no window to cover.
                if (params.Windowed == 0 && cover_)
                    cover_(static_cast<int>(params.BackBufferWidth), static_cast<int>(params.BackBufferHeight));
                return std::make_shared<recorded_device>(recorder_, params);
            });
    }

private:
    cover_window cover_;
};

// Keeps the cover function to hand a copy to each Direct3D object it makes, so those do not depend
// on the root staying alive.
class recorded_root final : public DirectX8, public object {
public:
    recorded_root(std::shared_ptr<recorder> rec, cover_window cover) : object(rec, "root"), cover_(std::move(cover)) {}
    std::shared_ptr<IDirect3D8> Direct3DCreate() override {
        return recorder_->run(
            "Direct3DCreate", [] { return entry("Direct3DCreate"); },
            [&]() -> std::shared_ptr<IDirect3D8> { return std::make_shared<recorded_d3d>(recorder_, cover_); });
    }

private:
    cover_window cover_;
};

// Loads textures for the recorder's devices. The pictures are really read, so that the description
// has the true size and format, but the texels are kept only on request.
class recorded_d3dx final : public D3DX8, public object {
public:
    explicit recorded_d3dx(std::shared_ptr<recorder> rec) : object(rec, "d3dx") {}

    std::shared_ptr<IDirect3DTexture8> CreateTextureFromFileEx(IDirect3DDevice8& device, const std::string& path,
                                                               int32_t width, int32_t height, int32_t mip_levels,
                                                               uint32_t usage, uint32_t format, uint32_t pool,
                                                               uint32_t filter, uint32_t mip_filter,
                                                               uint32_t colour_key, void* /*source_info*/,
                                                               void* /*palette*/) override {
        return recorder_->run(
            "CreateTextureFromFileEx",
            [&] {
                return entry("CreateTextureFromFileEx", path, width, height, mip_levels, usage, format, pool, filter,
                             mip_filter, colour_key);
            },
            [&]() -> std::shared_ptr<IDirect3DTexture8> {
                // The cast gives null for a device of another backend, and the home test turns
                // away one made under another recorder. Past this point owner is known to be
                // valid.
                const auto* owner = dynamic_cast<recorded_device*>(&device);
                if (!owner || owner->home() != home())
                    raise(D3DERR_INVALIDCALL, "CreateTextureFromFileEx: the device is not one of this recorder's");
                // Comes before the picture is fetched, so that unsupported arguments fail as such,
                // whatever the state of the file.
                check_texture_request(width, height, mip_levels, usage, format, pool, filter, mip_filter);
                const picture_request request{width, height, format, filter, colour_key};
                // Asked before take, so that it tells how things stood when the call came; the
                // description carries the answer along.
                const bool read_ahead = ahead_.holds(path, request);
                picture pic = ahead_.take(path, request);
                const texture_description d{pic.width, pic.height, pic.format,
                                            texture_levels(mip_levels, pic.width, pic.height), read_ahead};
                std::vector<uint8_t> texels;
                // Otherwise the texture gets an empty vector while its description still gives the
                // full size, so a reader must not work out the number of texels from the size
                // alone.
                if (recorder_->keeps_texels()) texels = std::move(pic.texels);
                return std::make_shared<recorded_texture>(recorder_, owner->id(), d, std::move(texels));
            });
    }

    // Reading ahead changes what no call gives, so the log does not show it.
    void ReadAheadFromFileEx(const std::string& path, int32_t width, int32_t height, uint32_t format,
                             uint32_t filter, uint32_t colour_key) override {
        // These are the same five values, in the same order, that CreateTextureFromFileEx puts in
        // its request; the picture is looked up by path and request together.
        ahead_.start(path, {width, height, format, filter, colour_key});
    }
    void ForgetReadAhead() override { ahead_.forget(); }

private:
    picture_read_ahead ahead_;
};

}  // namespace

// --- Objects.

object::object(std::shared_ptr<recorder> rec, const char* kind)
    : recorder_(std::move(rec)), kind_(kind), id_(recorder_->next_id(kind)), name_(kind + std::to_string(id_)) {
    // The derived part of the object does not exist yet here, so the recorder may note the
    // reference but must not call into the derived class. The name is already set: the kind and
    // the number, such as vb3.
    recorder_->enrol(*this);
}

// By now the derived part is gone, so the recorder can rely only on what object itself holds.
object::~object() {
    try {
        recorder_->leave(*this);
    } catch (...) {
        // Logging the release must not throw out of a destructor.
    }
}

// The length is fixed here and the bytes start as zeros, so whatever has not been written reads as
// 0.
recorded_buffer::recorded_buffer(std::shared_ptr<recorder> rec, uint32_t device, uint32_t length, uint32_t fvf)
    : object(std::move(rec), "vb"), bytes_(length, 0), device_(device), fvf_(fvf) {}

void recorded_buffer::write(uint32_t offset, uint32_t count, const void* source) {
    recorder_->run(
        "Upload", [&] { return entry("Upload", name(), offset, count); },
        [&] {
            // The range is checked against the fixed length before anything is copied. A count of
            // 0 skips memcpy, which must not be given a null pointer even for no bytes.
            check_buffer_write(length(), offset, count, source);
            if (count > 0) std::memcpy(bytes_.data() + offset, source, count);
        });
}

// The device is kept as a number, not a pointer, so a texture does not keep its device alive;
// SetTexture compares that number with its own.
recorded_texture::recorded_texture(std::shared_ptr<recorder> rec, uint32_t device, texture_description description,
                                   std::vector<uint8_t> texels)
    : object(std::move(rec), "tex"),
      device_(device),
      description_(std::move(description)),
      texels_(std::move(texels)) {}

// The state tracker is told whether there is a depth buffer, so has_depth_ must be initialised
// before state_.
recorded_device::recorded_device(std::shared_ptr<recorder> rec, const D3DPRESENT_PARAMETERS& params)
    : object(std::move(rec), "dev"),
      params_(params),
      has_depth_(wants_depth(params)),
      state_(has_depth_) {}

// The members go after this body and before ~object, and dropping the last share of a buffer or
// texture logs its release. Leaving only in ~object would therefore put the device last. As
// ~object still runs, leave is called twice for a device.
recorded_device::~recorded_device() {
    try {
        recorder_->leave(*this);  // the device's release comes before that of what it held
    } catch (...) {
    }
}

std::shared_ptr<IDirect3DVertexBuffer8> recorded_device::CreateVertexBuffer(uint32_t length, uint32_t usage,
                                                                            uint32_t fvf, uint32_t pool) {
    return recorder_->run(
        "CreateVertexBuffer", [&] { return entry("CreateVertexBuffer", length, usage, fvf, pool); },
        [&]() -> std::shared_ptr<IDirect3DVertexBuffer8> {
            check_vertex_buffer(length, usage, fvf, pool);
            // The buffer carries this device's id, which SetStreamSource later compares to turn
            // away another device's buffer.
            return std::make_shared<recorded_buffer>(recorder_, id(), length, fvf);
        });
}

// This and the next two setters leave judging and storing the value to state_; DrawPrimitive reads
// the vertex shader back from there.
void recorded_device::SetVertexShader(uint32_t handle) {
    recorder_->run(
        "SetVertexShader", [&] { return entry("SetVertexShader", handle); }, [&] { state_.set_vertex_shader(handle); });
}

void recorded_device::SetRenderState(uint32_t state, uint32_t value) {
    recorder_->run(
        "SetRenderState", [&] { return entry("SetRenderState", state, value); },
        [&] { state_.set_render_state(state, value); });
}

void recorded_device::SetTransform(uint32_t kind, const D3DMATRIX& matrix) {
    recorder_->run(
        "SetTransform", [&] { return entry("SetTransform", kind, recorder::format_matrix(matrix)); },
        [&] { state_.set_transform(kind, matrix); });
}

void recorded_device::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color, float z,
                            uint32_t stencil) {
    recorder_->run(
        "Clear", [&] { return entry("Clear", count, rects_arg(count, rects), flags, color, z, stencil); },
        [&] {
            // Nothing is cleared, as there are no pixels: a call that passes the check just raises
            // the count.
            check_clear(count, rects, flags, color, z, stencil);
            ++clears_;
        });
}

void recorded_device::BeginScene() {
    recorder_->run(
        "BeginScene", [] { return entry("BeginScene"); }, [&] { state_.begin_scene(); });
}

void recorded_device::EndScene() {
    recorder_->run(
        "EndScene", [] { return entry("EndScene"); }, [&] { state_.end_scene(); });
}

void recorded_device::SetTexture(uint32_t stage, const std::shared_ptr<IDirect3DBaseTexture8>& texture) {
    recorder_->run(
        "SetTexture", [&] { return entry("SetTexture", stage, recorder_->name_of(texture)); },
        [&] {
            check_texture_stage(stage);
            // The member shares ownership, so the texture stays alive while it is set, even when
            // the caller lets go of it. If the check throws, the texture set before remains.
            texture_ = own_by<recorded_texture>(*this, texture, "SetTexture", "texture");
        });
}

void recorded_device::SetStreamSource(uint32_t stream, const std::shared_ptr<IDirect3DVertexBuffer8>& buffer,
                                      uint32_t stride) {
    recorder_->run(
        "SetStreamSource", [&] { return entry("SetStreamSource", stream, recorder_->name_of(buffer), stride); },
        [&] {
            check_stream(stream);
            // The stride is stored last, so a refused buffer leaves the old buffer and the old
            // stride together.
            stream_ = own_by<recorded_buffer>(*this, buffer, "SetStreamSource", "vertex buffer");
            stride_ = stride;
        });
}

void recorded_device::DrawPrimitive(uint32_t primitive_type, uint32_t start_vertex, uint32_t primitive_count) {
    recorder_->run(
        "DrawPrimitive", [&] { return entry("DrawPrimitive", primitive_type, start_vertex, primitive_count); },
        [&] {
            // With no stream set the length passed is 0, since there is no buffer to ask. The
            // counts below rise only for accepted draws: one of 2 primitives and one of 10 make 2
            // draws and 12 primitives.
            check_draw(state_.vertex_shader(), stream_ != nullptr, stream_ ? stream_->length() : 0, stride_,
                       primitive_type, start_vertex, primitive_count);
            ++draws_;
            primitives_ += primitive_count;
        });
}

void recorded_device::Present(const D3DRECT* source, const D3DRECT* dest, uint32_t override_window,
                              const void* dirty_region) {
    recorder_->run(
        "Present",
        [&] {
            // The log says just whether a region was given: its type is opaque here, and an
            // address would differ from run to run.
            return entry("Present", rect_arg(source), rect_arg(dest), override_window,
                         dirty_region ? "region" : "null");
        },
        [&] {
            check_present(source, dest, override_window, dirty_region);
            ++presents_;
        });
}

// --- The backend.

std::shared_ptr<DirectX8> backend::create_root() {
    return recorder_->run(
        "create_dx_root", [] { return entry("create_dx_root"); },
        [&]() -> std::shared_ptr<DirectX8> { return std::make_shared<recorded_root>(recorder_, cover_); });
}

// This object shares the root's recorder, which is why it accepts the devices made through that
// root.
std::shared_ptr<D3DX8> backend::create_d3dx() {
    return recorder_->run(
        "create_d3dx", [] { return entry("create_d3dx"); },
        [&]() -> std::shared_ptr<D3DX8> { return std::make_shared<recorded_d3dx>(recorder_); });
}

// The caller and the backend share the recorder returned, so the caller can read from it what the
// installed backend has logged.
std::shared_ptr<recorder> install(cover_window cover) {
    auto rec = std::make_shared<recorder>();
    install_backend(std::make_shared<backend>(rec, std::move(cover)));
    return rec;
}

}  // namespace d3d::headless

// The recording device: the whole 3D layer in memory, for tests and
// benchmarks. It checks every call as the OpenGL device does (same rules,
// same picture loader, same errors), keeps buffer bytes and texture
// descriptions, records each call with its arguments in a log of readable
// strings, and can be told to fail a chosen call.
//
//   auto rec = d3d::headless::install(cover);   // the backend the game's create calls use
//   ... run game code ...
//   rec->log()           // {"create_dx_root() -> root1", "Direct3DCreate() -> d3d1", ...}
//   rec->calls("DrawPrimitive")                 // the DrawPrimitive entries only
//   rec->fail("CreateDevice", d3d::D3DERR_NOTAVAILABLE);     // every CreateDevice from now
//   rec->fail("CreateVertexBuffer", d3d::D3DERR_OUTOFVIDEOMEMORY, 3);  // only the 3rd from now
//   rec->answer_check(d3d::D3DFMT_D16, d3d::D3DERR_NOTAVAILABLE);      // a display without D16
//   rec->buffer_bytes(rec->id_of(initialize::cubie_buffers[0]))
//
// Log entries, one per call, in call order (numbers in decimal, floats in
// their shortest exact form, objects by name: root1, d3d1, d3dx1, dev1, vb1,
// tex1, each kind numbered from 1, "null" for none):
//   create_dx_root() -> root1            create_d3dx() -> d3dx1
//   Direct3DCreate() -> d3d1
//   CheckDeviceFormat(0, 1, 23, 2, 1, 80)
//   CreateDevice(0, 1, 7, 32, {1024, 768, 23, 1, 0, 2, 7, 0, 1, 80, 0, 0, 2147483648}) -> dev1
//   CreateVertexBuffer(1008, 0, 450, 0) -> vb1
//   Upload(vb1, 0, 1008)                 (the upload helper, IDirect3DVertexBuffer8::write)
//   SetVertexShader(450)                 SetRenderState(137, 0)
//   SetTransform(3, {{a, b, c, d}, {e, f, g, h}, {i, j, k, l}, {m, n, o, p}})
//   Clear(0, null, 3, 0, 1, 0)           BeginScene()    EndScene()
//   SetTexture(0, tex1)                  SetStreamSource(0, vb1, 28)
//   DrawPrimitive(4, 0, 12)              Present(null, null, 0, null)
//   CreateTextureFromFileEx(/path/textures/wtbk0.bmp, 128, 128, 1, 0, 23, 1, 3, 3, 0) -> tex1
//   Release(vb1)                         (when the object's last holder lets go)
// A call that fails is logged all the same, with " -> error 0x8876086C"
// (its result code) in place of a result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "d3d/d3d8.hpp"
#include "d3d/call_rules.hpp"
#include "d3d/fixed_state.hpp"
#include "d3d/backend.hpp"
#include "support/error.hpp"

namespace d3d::headless {

class recorder;

// What every recorded object is: a kind and a number, registered with the
// recorder for as long as it lives.
class object {
public:
    object(std::shared_ptr<recorder> rec, const char* kind);
    virtual ~object();
    object(const object&) = delete;
    object& operator=(const object&) = delete;

    const std::string& name() const { return name_; }  // "vb7"
    uint32_t id() const { return id_; }                // 7
    const char* kind() const { return kind_; }         // "vb"
    const recorder* home() const { return recorder_.get(); }

protected:
    std::shared_ptr<recorder> recorder_;

private:
    const char* kind_;
    uint32_t id_;
    std::string name_;
};

// What a texture was made as (what was asked for is in the log).
struct texture_description {
    uint32_t width, height, format, levels;
    // Whether the picture was one read ahead (ReadAheadFromFileEx) rather
    // than read when the texture was made.
    bool read_ahead = false;
};

class recorded_buffer final : public IDirect3DVertexBuffer8, public object {
public:
    recorded_buffer(std::shared_ptr<recorder> rec, uint32_t device, uint32_t length, uint32_t fvf);
    uint32_t length() const { return static_cast<uint32_t>(bytes_.size()); }
    uint32_t fvf() const { return fvf_; }
    void write(uint32_t offset, uint32_t count, const void* source) override;

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    uint32_t device() const { return device_; }  // the id of the device that made it

private:
    std::vector<uint8_t> bytes_;
    uint32_t device_, fvf_;
};

class recorded_texture final : public IDirect3DTexture8, public object {
public:
    recorded_texture(std::shared_ptr<recorder> rec, uint32_t device, texture_description description,
                     std::vector<uint8_t> texels);
    const texture_description& description() const { return description_; }
    // The converted texels (d3d::picture layout), kept only while the
    // recorder's keep_texels is on when the texture is made.
    const std::vector<uint8_t>& texels() const { return texels_; }
    uint32_t device() const { return device_; }

private:
    uint32_t device_;
    texture_description description_;
    std::vector<uint8_t> texels_;
};

class recorded_device final : public IDirect3DDevice8, public object {
public:
    recorded_device(std::shared_ptr<recorder> rec, const D3DPRESENT_PARAMETERS& params);
    ~recorded_device() override;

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

    // What the device holds now.
    const fixed_state& state() const { return state_; }
    const D3DPRESENT_PARAMETERS& params() const { return params_; }
    bool has_depth() const { return has_depth_; }
    // Counts of successful calls.
    uint64_t draws() const { return draws_; }
    uint64_t primitives() const { return primitives_; }
    uint64_t clears() const { return clears_; }
    uint64_t presents() const { return presents_; }

private:
    D3DPRESENT_PARAMETERS params_;
    bool has_depth_;
    fixed_state state_;
    // The device holds what is bound to it, as the original does: a buffer
    // or texture replaced in its slot lives on while it is bound.
    std::shared_ptr<recorded_texture> texture_;
    std::shared_ptr<recorded_buffer> stream_;
    uint32_t stride_ = 0;
    uint64_t draws_ = 0, primitives_ = 0, clears_ = 0, presents_ = 0;
};

class recorder : public std::enable_shared_from_this<recorder> {
public:
    // --- The call log.
    const std::vector<std::string>& log() const { return log_; }
    void clear_log() { log_.clear(); }
    // The entries of the calls with this name, in order.
    std::vector<std::string> calls(std::string_view name) const;
    size_t count(std::string_view name) const;
    // Turns the log off (benchmarks) or back on; failures and state work either way.
    void set_logging(bool on) { logging_ = on; }

    // --- Failure injection. The call raises support::error(code, ...) before
    // doing anything. occurrence 0: every such call from now on; n: only the
    // n-th from now. Names are the log's: create_dx_root, create_d3dx,
    // Direct3DCreate, CreateDevice, CreateVertexBuffer, Upload,
    // SetVertexShader, SetRenderState, SetTransform, Clear, BeginScene,
    // EndScene, SetTexture, SetStreamSource, DrawPrimitive, Present,
    // CreateTextureFromFileEx. CheckDeviceFormat never raises: set its
    // answer instead.
    void fail(std::string_view call, HRESULT code = D3DERR_INVALIDCALL, unsigned occurrence = 0);
    void clear_failures() { failures_.clear(); }
    // CheckDeviceFormat's answer for a tested format (default: D3D_OK for
    // R5G6B5 and D16, else D3DERR_NOTAVAILABLE). A device asking for a format answered as not
    // available cannot be created.
    void answer_check(uint32_t format, HRESULT answer) { answers_[format] = answer; }
    HRESULT check_answer(uint32_t format) const;

    // --- Objects.
    // The id and name of a recorded object (0 and "null" for none or for
    // an object of another device).
    template <class T>
    uint32_t id_of(const std::shared_ptr<T>& p) const {
        const auto* o = dynamic_cast<const object*>(p.get());
        return o ? o->id() : 0;
    }
    template <class T>
    std::string name_of(const std::shared_ptr<T>& p) const {
        const auto* o = dynamic_cast<const object*>(p.get());
        return o ? o->name() : "null";
    }
    // Live objects by id; raise std::out_of_range for one not alive.
    const recorded_buffer& buffer(uint32_t id) const;
    const std::vector<uint8_t>& buffer_bytes(uint32_t id) const { return buffer(id).bytes(); }
    const recorded_texture& texture_object(uint32_t id) const;
    const texture_description& texture(uint32_t id) const { return texture_object(id).description(); }
    // id 0: the newest live device.
    const recorded_device& device(uint32_t id = 0) const;
    // Live objects of a kind: "root", "d3d", "d3dx", "dev", "vb", "tex".
    size_t live(std::string_view kind) const;
    size_t live_buffers() const { return live("vb"); }
    size_t live_textures() const { return live("tex"); }
    size_t live_devices() const { return live("dev"); }
    // Keep the converted texels of textures made from now on.
    void keep_texels(bool on) { keep_texels_ = on; }
    bool keeps_texels() const { return keep_texels_; }

    // The matrix as SetTransform logs it.
    static std::string format_matrix(const D3DMATRIX& m);

    // --- Used by the recorded objects.
    uint32_t next_id(const char* kind);
    void enrol(object& o);
    void leave(const object& o);
    // Runs one call: checks for an injected failure, logs the entry (made
    // only when logging is on), runs body; a failure of body is logged and
    // passes on. A body answering an object has its name logged as result.
    template <class MakeEntry, class Body>
    auto run(std::string_view call, MakeEntry&& make_entry, Body&& body) -> decltype(body());

private:
    size_t open(std::string_view call, const std::string* entry);
    void mark(size_t at, const std::string& suffix);
    void mark_failed(size_t at, HRESULT code);

    struct failure {
        std::string call;
        HRESULT code;
        unsigned occurrence;
        unsigned seen;
    };
    std::vector<std::string> log_;
    bool logging_ = true;
    bool keep_texels_ = false;
    std::vector<failure> failures_;
    std::map<uint32_t, HRESULT> answers_;
    std::map<std::string, uint32_t, std::less<>> next_id_;
    std::map<std::string, object*, std::less<>> live_;  // by name
};

// The backend handing out recorded roots and helper objects.
// A full-screen device (Windowed 0) asks the cover step of the windowing
// layer at CreateDevice; an empty one covers nothing.
class backend final : public d3d::backend {
public:
    backend(std::shared_ptr<recorder> rec, cover_window cover)
        : recorder_(std::move(rec)), cover_(std::move(cover)) {}
    std::shared_ptr<DirectX8> create_root() override;
    std::shared_ptr<D3DX8> create_d3dx() override;

private:
    std::shared_ptr<recorder> recorder_;
    cover_window cover_;
};

// Installs a recording backend with a new recorder and answers the recorder;
// `cover` is the windowing layer's cover_with_back_buffer (none: nothing is
// covered).
std::shared_ptr<recorder> install(cover_window cover = {});

// Argument text for log entries.
std::string arg(uint32_t v);
std::string arg(int32_t v);
std::string arg(float v);
std::string arg(const std::string& v);
std::string arg(const char* v);
template <class... A>
std::string entry(std::string_view name, const A&... a) {
    std::string s(name);
    s += '(';
    bool first = true;
    ((s += first ? "" : ", ", s += arg(a), first = false), ...);
    s += ')';
    return s;
}

template <class MakeEntry, class Body>
auto recorder::run(std::string_view call, MakeEntry&& make_entry, Body&& body) -> decltype(body()) {
    std::string made;
    if (logging_) made = make_entry();
    const size_t at = open(call, logging_ ? &made : nullptr);
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
        } else {
            auto result = body();
            if constexpr (requires { result.get(); }) mark(at, " -> " + name_of(result));
            return result;
        }
    } catch (const support::error& e) {
        mark_failed(at, e.number());
        throw;
    } catch (...) {
        mark_failed(at, E_FAIL);
        throw;
    }
}

}  // namespace d3d::headless

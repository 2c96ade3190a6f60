#include "d3d/fallback_backend.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "d3d/result.hpp"
#include "support/error.hpp"

namespace d3d {
namespace {

// A backend's cause as the line for no device gives it: without the call
// that line names at its head, and without the result code it ends with
// when that is the line's own, so that each is said once.
std::string cause_of(const support::error& e) {
    std::string text = e.text();
    const std::string own_code = " (" + result_name(D3DERR_NOTAVAILABLE) + ")";
    if (text.size() >= own_code.size() && text.compare(text.size() - own_code.size(), own_code.size(), own_code) == 0)
        text.erase(text.size() - own_code.size());
    const std::string call = "CreateDevice: ";
    if (text.rfind(call, 0) == 0) text.erase(0, call.size());
    return text;
}

// What the root, its Direct3D object and the helper object share: the
// backends in their order, their objects as they are made, and which one
// made the device.
struct choice {
    explicit choice(std::vector<named_backend> b)
        : backends(std::move(b)),
          roots(backends.size()),
          direct3d(backends.size()),
          causes(backends.size()),
          helpers(backends.size()),
          devices(backends.size()) {}

    std::vector<named_backend> backends;
    std::vector<std::shared_ptr<DirectX8>> roots;
    std::vector<std::shared_ptr<IDirect3D8>> direct3d;
    std::vector<std::string> causes;
    std::vector<std::shared_ptr<D3DX8>> helpers;
    std::vector<std::weak_ptr<IDirect3DDevice8>> devices;

    int count() const { return static_cast<int>(backends.size()); }

    // The backend's Direct3D object, made on first use; null (and the cause
    // kept) when it cannot be made.
    IDirect3D8* direct3d_of(int i) {
        if (direct3d[i] || !causes[i].empty()) return direct3d[i].get();
        try {
            if (!backends[i].maker) raise(E_FAIL, "not built in");
            roots[i] = backends[i].maker->create_root();
            direct3d[i] = roots[i]->Direct3DCreate();
            if (!direct3d[i]) raise(E_FAIL, "no Direct3D object was made");
        } catch (const support::error& e) {
            causes[i] = cause_of(e);
            roots[i].reset();
        }
        return direct3d[i].get();
    }

    D3DX8& helper_of(int i) {
        if (!helpers[i]) {
            if (!backends[i].maker) raise(D3DERR_INVALIDCALL, backends[i].name + " is not built in");
            helpers[i] = backends[i].maker->create_d3dx();
        }
        return *helpers[i];
    }

    int maker_of(const IDirect3DDevice8& device) const {
        for (int i = 0; i < count(); ++i)
            if (const auto d = devices[i].lock(); d.get() == &device) return i;
        raise(D3DERR_INVALIDCALL, "the device was made by none of the backends");
    }
};

class fallback_direct3d final : public IDirect3D8 {
public:
    explicit fallback_direct3d(std::shared_ptr<choice> c) : choice_(std::move(c)) {}

    HRESULT CheckDeviceFormat(uint32_t adapter, uint32_t device_type, uint32_t adapter_format, uint32_t usage,
                              uint32_t resource_type, uint32_t check_format) override {
        for (int i = 0; i < choice_->count(); ++i)
            if (IDirect3D8* d = choice_->direct3d_of(i))
                return d->CheckDeviceFormat(adapter, device_type, adapter_format, usage, resource_type, check_format);
        return D3DERR_NOTAVAILABLE;
    }

    std::shared_ptr<IDirect3DDevice8> CreateDevice(uint32_t adapter, uint32_t device_type, uint32_t focus_window,
                                                   uint32_t behaviour_flags, D3DPRESENT_PARAMETERS& params) override {
        std::string why;
        for (int i = 0; i < choice_->count(); ++i) {
            why += (i > 0 ? "; " : "") + choice_->backends[i].name + ": ";
            IDirect3D8* d = choice_->direct3d_of(i);
            if (!d) {
                why += choice_->causes[i];
                continue;
            }
            D3DPRESENT_PARAMETERS asked = params;
            if (i > 0 && asked.EnableAutoDepthStencil)  // the depth check again, on the device tried now
                asked.AutoDepthStencilFormat =
                    d->CheckDeviceFormat(adapter, device_type, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL,
                                         D3DRTYPE_SURFACE, D3DFMT_D16) == D3D_OK
                        ? D3DFMT_D16
                        : 0;
            try {
                auto device = d->CreateDevice(adapter, device_type, focus_window, behaviour_flags, asked);
                if (!device) raise(E_FAIL, "no device was made");
                choice_->devices[i] = device;
                params = asked;
                return device;
            } catch (const support::error& e) {
                why += cause_of(e);
            }
        }
        raise(D3DERR_NOTAVAILABLE, "CreateDevice: no device could be made: " + why,
              {support::failure_kind::no_device});
    }

private:
    std::shared_ptr<choice> choice_;
};

class fallback_root final : public DirectX8 {
public:
    explicit fallback_root(std::shared_ptr<choice> c) : choice_(std::move(c)) {}
    std::shared_ptr<IDirect3D8> Direct3DCreate() override { return std::make_shared<fallback_direct3d>(choice_); }

private:
    std::shared_ptr<choice> choice_;
};

class fallback_d3dx final : public D3DX8 {
public:
    explicit fallback_d3dx(std::shared_ptr<choice> c) : choice_(std::move(c)) {}

    std::shared_ptr<IDirect3DTexture8> CreateTextureFromFileEx(IDirect3DDevice8& device, const std::string& path,
                                                               int32_t width, int32_t height, int32_t mip_levels,
                                                               uint32_t usage, uint32_t format, uint32_t pool,
                                                               uint32_t filter, uint32_t mip_filter,
                                                               uint32_t colour_key, void* source_info,
                                                               void* palette) override {
        return choice_->helper_of(choice_->maker_of(device))
            .CreateTextureFromFileEx(device, path, width, height, mip_levels, usage, format, pool, filter,
                                     mip_filter, colour_key, source_info, palette);
    }
    // Read ahead for the first device: the one that draws wherever it can
    // be made. Should the second draw, its helper reads the pictures then.
    void ReadAheadFromFileEx(const std::string& path, int32_t width, int32_t height, uint32_t format,
                             uint32_t filter, uint32_t colour_key) override {
        if (choice_->count() > 0 && choice_->backends[0].maker)
            choice_->helper_of(0).ReadAheadFromFileEx(path, width, height, format, filter, colour_key);
    }
    void ForgetReadAhead() override {
        for (auto& h : choice_->helpers)
            if (h) h->ForgetReadAhead();
    }

private:
    std::shared_ptr<choice> choice_;
};

class fallback_backend final : public backend {
public:
    explicit fallback_backend(std::shared_ptr<choice> c) : choice_(std::move(c)) {}
    // One choice for the run: the root and the helper object the game asks
    // for must agree on the device.
    std::shared_ptr<DirectX8> create_root() override { return std::make_shared<fallback_root>(choice_); }
    std::shared_ptr<D3DX8> create_d3dx() override { return std::make_shared<fallback_d3dx>(choice_); }

private:
    std::shared_ptr<choice> choice_;
};

}  // namespace

std::shared_ptr<backend> first_that_makes_a_device(std::vector<named_backend> backends) {
    return std::make_shared<fallback_backend>(std::make_shared<choice>(std::move(backends)));
}

}  // namespace d3d

/*
 * The constructor puts a fixed list of questions to the default adapter and keeps the first
 * failure as text in lacking_. CheckDeviceFormat and CreateDevice read that text instead of asking
 * again, while depth support is queried afresh at each need. CreateDevice refuses what cannot
 * work, finds the window, fills Direct3D 9's own parameters from it, and gives the new device a
 * counted reference to the Direct3D object.
 */
#include "d3d/d3d9/d3d9_direct3d.hpp"

#include <SDL_syswm.h>

#include <string>
#include <utility>

#include "d3d/device_window.hpp"
#include "d3d/d3d9/d3d9_device.hpp"
#include "d3d/d3d9/d3d9_errors.hpp"

namespace d3d::d3d9 {
namespace {

// The largest texture the game makes: frame.bmp, 1024 x 768.
constexpr DWORD largest_width = 1024, largest_height = 768;

HWND window_handle_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version before it fills the structure, so it must be set before the call.
    SDL_VERSION(&info.version);
    // The win member of the union below holds a handle only when the subsystem is Windows.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS)
        raise(D3DERR_INVALIDCALL, std::string("CreateDevice: the window has no Windows handle: ") + SDL_GetError());
    return info.info.win.window;
}

// What the adapter lacks for the game's device, "" when nothing.
std::string what_the_adapter_lacks(IDirect3D9& d, D3DFORMAT desktop) {
    const auto surface = [&](DWORD usage, D3DFORMAT f) {
        return SUCCEEDED(d.CheckDeviceFormat(D3DADAPTER_DEFAULT, ::D3DDEVTYPE_HAL, desktop, usage, ::D3DRTYPE_SURFACE, f));
    };
    const auto texture = [&](D3DFORMAT f) {
        return SUCCEEDED(d.CheckDeviceFormat(D3DADAPTER_DEFAULT, ::D3DDEVTYPE_HAL, desktop, 0, ::D3DRTYPE_TEXTURE, f));
    };
    // The first failing check returns, so the order here decides which shortfall the message
    // names. TRUE asks about a windowed device.
    if (FAILED(d.CheckDeviceType(D3DADAPTER_DEFAULT, ::D3DDEVTYPE_HAL, desktop, ::D3DFMT_X8R8G8B8, TRUE)))
        return "no HAL device for a windowed X8R8G8B8 back buffer on this desktop";
    if (!surface(D3DUSAGE_RENDERTARGET, ::D3DFMT_R5G6B5)) return "no R5G6B5 render target";
    if (!texture(::D3DFMT_R5G6B5)) return "no R5G6B5 textures";
    if (!texture(::D3DFMT_A8R8G8B8)) return "no A8R8G8B8 textures";
    if (FAILED(d.CheckDeviceFormatConversion(D3DADAPTER_DEFAULT, ::D3DDEVTYPE_HAL, ::D3DFMT_R5G6B5, ::D3DFMT_X8R8G8B8)))
        return "no stretch from R5G6B5 to X8R8G8B8";
    // 768 is no power of two, so an adapter with the POW2 limit is refused even if it allows other
    // sizes conditionally: that exception requires clamped addressing, and this picture wraps.
    D3DCAPS9 caps{};
    if (FAILED(d.GetDeviceCaps(D3DADAPTER_DEFAULT, ::D3DDEVTYPE_HAL, &caps))) return "no device capabilities";
    // The picture framing the scene is 1024 x 768, sampled with wrapping.
    if ((caps.TextureCaps & D3DPTEXTURECAPS_POW2) || caps.MaxTextureWidth < largest_width ||
        caps.MaxTextureHeight < largest_height)
        return "no 1024x768 textures (only powers of two or smaller)";
    return "";
}

}  // namespace

d3d9_direct3d::d3d9_direct3d(window_hooks hooks, bool prefer_ex)
    : hooks_(std::move(hooks)), d3d_(load_direct3d9(prefer_ex)) {
    D3DDISPLAYMODE mode{};
    // When the query fails, desktop_ keeps its X8R8G8B8 default. This must come before the checks
    // below, which use it as the adapter format.
    if (SUCCEEDED(d3d_.object->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) desktop_ = mode.Format;
    lacking_ = what_the_adapter_lacks(*d3d_.object.get(), desktop_);
}

// Two questions, both needed: whether D16 depth surfaces exist on this desktop, and whether one
// can be paired with an R5G6B5 target.
bool d3d9_direct3d::has_depth() {
    IDirect3D9& d = *d3d_.object.get();
    return SUCCEEDED(d.CheckDeviceFormat(D3DADAPTER_DEFAULT, ::D3DDEVTYPE_HAL, desktop_, D3DUSAGE_DEPTHSTENCIL,
                                         ::D3DRTYPE_SURFACE, ::D3DFMT_D16)) &&
           SUCCEEDED(d.CheckDepthStencilMatch(D3DADAPTER_DEFAULT, ::D3DDEVTYPE_HAL, desktop_, ::D3DFMT_R5G6B5,
                                              ::D3DFMT_D16));
}

HRESULT d3d9_direct3d::CheckDeviceFormat(uint32_t adapter, uint32_t device_type, uint32_t adapter_format,
                                         uint32_t usage, uint32_t resource_type, uint32_t check_format) {
    return answer_format_check(adapter, device_type, adapter_format, usage, resource_type, check_format, [this] {
        // With anything lacking, both answers are false and the adapter is not asked about depth.
        return device_formats{lacking_.empty(), lacking_.empty() && has_depth()};
    });
}

std::shared_ptr<IDirect3DDevice8> d3d9_direct3d::CreateDevice(uint32_t adapter, uint32_t device_type,
                                                              uint32_t focus_window, uint32_t behaviour_flags,
                                                              D3DPRESENT_PARAMETERS& params) {
    check_create_device(adapter, device_type, params);
    // Both refusals come before device_window, whose cover hook may act on the screen: a request
    // turned down here leaves the window alone.
    if (!lacking_.empty()) raise(D3DERR_NOTAVAILABLE, "CreateDevice: Direct3D 9 has " + lacking_);
    if (wants_depth(params) && !has_depth())
        raise(D3DERR_NOTAVAILABLE, "CreateDevice: Direct3D 9 has no D16 depth surface for an R5G6B5 target");
    SDL_Window* window = device_window(focus_window, params, hooks_.find, hooks_.cover);
    const HWND hwnd = window_handle_of(window);
    // Measured after the cover hook has run, and zeroed first so that a failed GetClientRect
    // counts as an empty window.
    RECT client{};
    GetClientRect(hwnd, &client);
    ::D3DPRESENT_PARAMETERS pp{};
    // An empty client area, as a minimised window has, gives 1 x 1: a size of 0 would tell
    // Direct3D 9 to choose the size itself.
    pp.BackBufferWidth = static_cast<UINT>(client.right - client.left > 0 ? client.right - client.left : 1);
    pp.BackBufferHeight = static_cast<UINT>(client.bottom - client.top > 0 ? client.bottom - client.top : 1);
    pp.BackBufferFormat = ::D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = hwnd;
    // Windowed whatever the game asked for: a full-screen request is met by the cover hook, not by
    // a display mode change.
    pp.Windowed = TRUE;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    // The game's double arithmetic keeps its precision beside the device.
    const DWORD flags = behaviour_flags | D3DCREATE_FPU_PRESERVE;
    com_ptr<IDirect3DDevice9> device;
    IDirect3DDevice9Ex* ex = nullptr;
    if (d3d_.ex) {
        check(d3d_.ex->CreateDeviceEx(D3DADAPTER_DEFAULT, ::D3DDEVTYPE_HAL, hwnd, flags, &pp, nullptr, &ex),
              "CreateDevice");
        // The com_ptr takes over the reference CreateDeviceEx returned, and ex stays as a plain
        // pointer to the same device. On the other branch ex remains null.
        device = com_ptr<IDirect3DDevice9>(ex);
    } else {
        check(d3d_.object->CreateDevice(D3DADAPTER_DEFAULT, ::D3DDEVTYPE_HAL, hwnd, flags, &pp, device.out()),
              "CreateDevice");
    }
    // The com_ptr adds no reference of its own, so AddRef supplies the one it will release.
    // Without it, d3d_ and owner would both release a single reference.
    com_ptr<IDirect3D9> owner(d3d_.object.get());
    d3d_.object->AddRef();
    return std::make_shared<d3d9_device>(std::make_shared<core>(std::move(device), ex), std::move(owner), hwnd, pp,
                                         params);
}

}  // namespace d3d::d3d9

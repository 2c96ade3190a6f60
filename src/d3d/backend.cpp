#include "d3d/backend.hpp"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "d3d/result.hpp"
#include "support/lasting.hpp"

namespace d3d {
namespace {
// Never destroyed, like the game's module state: a harness that removes its
// backend while statics are being destroyed still finds the slot whole.
constinit support::lasting<std::shared_ptr<backend>> slot;
std::shared_ptr<backend>& installed() { return slot.value; }
backend& current() {
    if (!installed()) raise(E_FAIL, "no graphics backend is installed");
    return *installed();
}
}  // namespace

void install_backend(std::shared_ptr<backend> b) { installed() = std::move(b); }
std::shared_ptr<DirectX8> create_dx_root() { return current().create_root(); }
std::shared_ptr<D3DX8> create_d3dx() { return current().create_d3dx(); }

SDL_Window* device_window(uint32_t focus_window, const D3DPRESENT_PARAMETERS& params, const window_finder& find,
                          const cover_window& cover) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) raise(D3DERR_NOTAVAILABLE, "CreateDevice: SDL's video is not running");
    const uint32_t handle = params.hDeviceWindow ? params.hDeviceWindow : focus_window;
    SDL_Window* window = find ? find(handle) : nullptr;
    if (!window) raise(D3DERR_INVALIDCALL, "CreateDevice: no window has the handle " + std::to_string(handle));
    if (params.Windowed == 0 && cover)
        cover(static_cast<int>(params.BackBufferWidth), static_cast<int>(params.BackBufferHeight));
    return window;
}

}  // namespace d3d

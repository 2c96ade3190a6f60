/*
 * Finds the window first and covers the screen last, so that a request without a usable window
 * raises before the screen is touched.
 */
#include "d3d/device_window.hpp"

#include <SDL.h>

#include <cstdint>
#include <string>

#include "d3d/result.hpp"

namespace d3d {

SDL_Window* device_window(uint32_t focus_window, const D3DPRESENT_PARAMETERS& params, const window_finder& find,
                          const cover_window& cover) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) raise(D3DERR_NOTAVAILABLE, "CreateDevice: SDL's video is not running");
    // The device window wins over the focus window, which serves only when the former is 0.
    const uint32_t handle = params.hDeviceWindow ? params.hDeviceWindow : focus_window;
    // An empty finder counts as finding nothing and raises below.
    SDL_Window* window = find ? find(handle) : nullptr;
    if (!window) raise(D3DERR_INVALIDCALL, "CreateDevice: no window has the handle " + std::to_string(handle));
    if (params.Windowed == 0 && cover)
        cover(static_cast<int>(params.BackBufferWidth), static_cast<int>(params.BackBufferHeight));
    return window;
}

}  // namespace d3d

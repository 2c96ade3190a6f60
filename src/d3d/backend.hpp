// Where the game's graphics objects come from. The program installs its
// system's backend at start (the device choice, d3d/choice/); tests install
// the headless one or a real device's. The game itself
// only asks for "a new root object" and "a new helper object".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "d3d/d3d8.hpp"

struct SDL_Window;

namespace d3d {

// The window-cover step a full-screen device asks of the windowing layer
// at CreateDevice (Windowed 0): the device's window takes the whole screen
// and shows a back buffer of this size. Whoever makes a backend hands it in
// (the SDL or headless windowing layer's cover_with_back_buffer); an empty
// one covers nothing.
using cover_window = std::function<void(int back_buffer_width, int back_buffer_height)>;

// Finds the SDL window for the window handle the game hands to
// CreateDevice (hDeviceWindow, or the focus window when that is 0): the
// SDL windowing layer's window_from_handle.
using window_finder = std::function<SDL_Window*(uint32_t handle)>;

class backend {
public:
    virtual ~backend() = default;
    virtual std::shared_ptr<DirectX8> create_root() = 0;
    virtual std::shared_ptr<D3DX8> create_d3dx() = 0;
};

// Installs the backend the next create calls use (nullptr removes it).
void install_backend(std::shared_ptr<backend> b);

// Raise when no backend is installed or it cannot make the object.
std::shared_ptr<DirectX8> create_dx_root();
std::shared_ptr<D3DX8> create_d3dx();

}  // namespace d3d

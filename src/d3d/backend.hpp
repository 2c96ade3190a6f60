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

// The window the device will be made on, when there is one already: the
// SDL windowing layer's main window. Answers null when there is none.
using window_source = std::function<SDL_Window*()>;

// What a drawing device's objects are handed by whoever makes its backend.
struct window_hooks {
    window_finder find;
    cover_window cover;
    // Where the OpenGL device's format check makes its context; without
    // it (or when it answers null) the check opens a hidden window of its
    // own. Direct3D 9 needs no window to answer.
    window_source main_window;
};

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

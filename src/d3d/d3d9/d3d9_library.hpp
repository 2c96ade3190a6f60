// d3d9.dll, loaded when the first Direct3D object is made, not at the
// program's start: where Windows has none (or it is switched off), the
// game still starts and draws with OpenGL. Direct3D 9Ex is taken where the
// library has it: its devices are not lost to another program's full
// screen, the lock screen or a UAC prompt.
#pragma once

#include "d3d/d3d9/d3d9_api.hpp"

namespace d3d::d3d9 {

struct direct3d9 {
    com_ptr<IDirect3D9> object;
    IDirect3D9Ex* ex = nullptr;  // the same object, when it is a 9Ex one
};

// Raises D3DERR_NOTAVAILABLE naming the cause when there is no d3d9.dll or
// it makes no object. With prefer_ex false the plain object is made.
direct3d9 load_direct3d9(bool prefer_ex);

}  // namespace d3d::d3d9

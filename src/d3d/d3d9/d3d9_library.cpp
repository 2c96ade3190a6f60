/*
 * Loads the library once per process and makes a new Direct3D object from it at each call, finding
 * the entry points by name. The 9Ex route comes first when preferred, and trouble there falls
 * through silently to the plain one, whose failures raise.
 */
#include "d3d/d3d9/d3d9_library.hpp"

#include <string>

namespace d3d::d3d9 {
namespace {

using create9 = IDirect3D9*(WINAPI*)(UINT);
using create9ex = HRESULT(WINAPI*)(UINT, IDirect3D9Ex**);

// Null when the library does not export the name, so callers test the result before calling it.
template <class F>
F function_of(HMODULE library, const char* name) {
    // Through the generic function type: GetProcAddress's own is not F's.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace

direct3d9 load_direct3d9(bool prefer_ex) {
    // Kept loaded for the rest of the process: the objects live in it.
    struct loaded {
        HMODULE library;
        DWORD error;
    };
    // Runs once, and a failed load is remembered too: later calls raise with the same error number
    // without trying again.
    static const loaded d3d9 = [] {
        const HMODULE library = LoadLibraryW(L"d3d9.dll");
        return loaded{library, library ? 0 : GetLastError()};
    }();
    const HMODULE library = d3d9.library;
    if (!library)
        raise(D3DERR_NOTAVAILABLE, "Direct3DCreate: d3d9.dll cannot be loaded" +
                                       (d3d9.error ? " (Windows error " + std::to_string(d3d9.error) + ")"
                                                   : std::string()));
    direct3d9 made;
    if (prefer_ex) {
        if (const auto make_ex = function_of<create9ex>(library, "Direct3DCreate9Ex")) {
            IDirect3D9Ex* ex = nullptr;
            if (SUCCEEDED(make_ex(D3D_SDK_VERSION, &ex)) && ex) {
                // object owns the single reference; ex is borrowed from it and is valid only while
                // object lives.
                made.object = com_ptr<IDirect3D9>(ex);
                made.ex = ex;
                return made;
            }
        }
    }
    const auto make = function_of<create9>(library, "Direct3DCreate9");
    if (!make) raise(D3DERR_NOTAVAILABLE, "Direct3DCreate: d3d9.dll has no Direct3DCreate9");
    made.object = com_ptr<IDirect3D9>(make(D3D_SDK_VERSION));
    if (!made.object) raise(D3DERR_NOTAVAILABLE, "Direct3DCreate: Direct3DCreate9 made no object");
    return made;
}

}  // namespace d3d::d3d9

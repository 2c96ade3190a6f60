/*
 * Builds the errors the 3D layer throws, putting the result code's name into the text: "Clear"
 * raised with E_FAIL reads "Clear (E_FAIL)".
 */
#include "d3d/result.hpp"

#include <cstdio>
#include <utility>

namespace d3d {

std::string result_name(HRESULT code) {
    switch (code) {
        case D3D_OK: return "D3D_OK";
        case D3DERR_INVALIDCALL: return "D3DERR_INVALIDCALL";
        case D3DERR_NOTAVAILABLE: return "D3DERR_NOTAVAILABLE";
        case D3DERR_OUTOFVIDEOMEMORY: return "D3DERR_OUTOFVIDEOMEMORY";
        case D3DERR_DEVICELOST: return "D3DERR_DEVICELOST";
        case D3DERR_NOTFOUND: return "D3DERR_NOTFOUND";
        case D3DXERR_INVALIDDATA: return "D3DXERR_INVALIDDATA";
        case E_FAIL: return "E_FAIL";
        default: break;
    }
    // Ten characters and the terminator fit in 16; zero padding keeps eight digits, so code 1
    // gives "0x00000001".
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
    return hex;
}

void raise(HRESULT code, const std::string& text, support::failure what_failed) {
    throw support::error(code, text + " (" + result_name(code) + ")", std::move(what_failed));
}

}  // namespace d3d

// The helper functions the game uses by role: identity, left-handed look-at
// and perspective builders (row-vector matrices, depth 0..1) and the
// vertex-buffer upload. Their results are not examined by the game.
#pragma once

#include <cstdint>

#include "graphics/api/d3d8.hpp"

namespace d3d {

D3DMATRIX* D3DXMatrixIdentity(D3DMATRIX* out);
D3DMATRIX* D3DXMatrixLookAtLH(D3DMATRIX* out, const D3DVECTOR* eye, const D3DVECTOR* at, const D3DVECTOR* up);
D3DMATRIX* D3DXMatrixPerspectiveFovLH(D3DMATRIX* out, float fovy, float aspect, float zn, float zf);

// Copies count bytes from source into buffer at offset; flags are always 0.
// A copy past the buffer's end raises and writes nothing.
HRESULT D3DVertexBuffer8SetData(IDirect3DVertexBuffer8& buffer, uint32_t offset, uint32_t count, uint32_t flags,
                                const void* source);

// p * M for a point (x, y, z, 1); answers (x, y, z, w) before the divide.
struct D3DXVECTOR4 {
    float x, y, z, w;
};
D3DXVECTOR4 transform_point(const D3DVECTOR& p, const D3DMATRIX& m);
D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b);

}  // namespace d3d

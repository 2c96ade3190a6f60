// The matrix helpers the game uses by role: identity, left-handed look-at
// and perspective builders (row-vector matrices, depth 0..1), whose results
// the game does not examine; and the product the OpenGL device composes
// world, view and projection with.
#pragma once

#include "d3d/d3d8.hpp"

namespace d3d {

D3DMATRIX* D3DXMatrixIdentity(D3DMATRIX* out);
D3DMATRIX* D3DXMatrixLookAtLH(D3DMATRIX* out, const D3DVECTOR* eye, const D3DVECTOR* at, const D3DVECTOR* up);
D3DMATRIX* D3DXMatrixPerspectiveFovLH(D3DMATRIX* out, float fovy, float aspect, float zn, float zf);

D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b);

}  // namespace d3d

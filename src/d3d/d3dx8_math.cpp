/*
 * Matrices here act on row vectors (v * M), so translation sits in the fourth row and multiply(a,
 * b) applies a first, then b. The builders write through out and return the same pointer.
 */
#include "d3d/d3dx8_math.hpp"

#include <cmath>

namespace d3d {
namespace {

D3DVECTOR sub(const D3DVECTOR& a, const D3DVECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3DVECTOR cross(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
D3DVECTOR normalize(const D3DVECTOR& v) {
    const float len = std::sqrt(dot(v, v));
    // A zero vector comes back unchanged instead of being divided by 0.
    if (len == 0.0f) return v;
    return {v.x / len, v.y / len, v.z / len};
}

}  // namespace

D3DMATRIX* D3DXMatrixIdentity(D3DMATRIX* out) {
    *out = D3DMATRIX{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    return out;
}

// Left-handed: the camera looks down its +z, x to the right, y up.
D3DMATRIX* D3DXMatrixLookAtLH(D3DMATRIX* out, const D3DVECTOR* eye, const D3DVECTOR* at, const D3DVECTOR* up) {
    // z points at the target, and the other axes are built from it. x is normalised because up
    // need not be perpendicular to z; y is already of unit length. With eye (0, 0, -5), at the
    // origin and up (0, 1, 0), the axes are the world's own and the last row moves the origin to z
    // = 5.
    const D3DVECTOR z = normalize(sub(*at, *eye));
    const D3DVECTOR x = normalize(cross(*up, z));
    const D3DVECTOR y = cross(z, x);
    *out = D3DMATRIX{{{x.x, y.x, z.x, 0},
                      {x.y, y.y, z.y, 0},
                      {x.z, y.z, z.z, 0},
                      {-dot(x, *eye), -dot(y, *eye), -dot(z, *eye), 1}}};
    return out;
}

// Left-handed perspective with depth running 0 at the near plane to 1 at
// the far plane, w = view-space z.
D3DMATRIX* D3DXMatrixPerspectiveFovLH(D3DMATRIX* out, float fovy, float aspect, float zn, float zf) {
    const float y_scale = 1.0f / std::tan(fovy / 2.0f);
    const float x_scale = y_scale / aspect;
    // With zn = 1 and zf = 5, q is 1.25: z = 1 gives (1.25 - 1.25) / 1 = 0 and z = 5 gives (6.25 -
    // 1.25) / 5 = 1. The planes must differ.
    const float q = zf / (zf - zn);
    *out = D3DMATRIX{{{x_scale, 0, 0, 0}, {0, y_scale, 0, 0}, {0, 0, q, 1}, {0, 0, -zn * q, 0}}};
    return out;
}

D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

}  // namespace d3d

// Where a point lands under a row-vector matrix, for the tests that work
// out where the game draws something: p * M for (x, y, z, 1), before the
// divide by w.
#pragma once

#include "d3d/d3d8.hpp"

namespace test_support {

struct clip_point {
    float x, y, z, w;
};

inline clip_point transform_point(const d3d::D3DVECTOR& p, const d3d::D3DMATRIX& m) {
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float r[4] = {0, 0, 0, 0};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) r[c] += in[k] * m.m[k][c];
    return {r[0], r[1], r[2], r[3]};
}

}  // namespace test_support

// A Direct3D 9 result turned into the layer's error: a failing result
// raises support::error with that code and the call's name.
#pragma once

#include <string>

#include "d3d/d3d9/d3d9_api.hpp"

namespace d3d::d3d9 {

void check(HRESULT result, const std::string& call);

}  // namespace d3d::d3d9

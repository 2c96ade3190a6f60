/*
 * Raises for failure codes only: success codes other than S_OK, such as S_FALSE, pass.
 */
#include "d3d/d3d9/d3d9_errors.hpp"

#include <string>

namespace d3d::d3d9 {

void check(HRESULT result, const std::string& call) {
    if (FAILED(result)) raise(static_cast<int32_t>(result), call + " failed in Direct3D 9");
}

}  // namespace d3d::d3d9

/*
 * Keeps one shared backend and passes both create calls to it, raising E_FAIL while none is
 * installed.
 */
#include "graphics/api/runtime.hpp"

#include <utility>

#include "graphics/api/result.hpp"

namespace d3d {
namespace {
std::shared_ptr<backend>& installed() {
    // Built empty on first use, so static initialisation order cannot matter.
    static std::shared_ptr<backend> b;
    return b;
}
backend& current() {
    if (!installed()) raise(E_FAIL, "no graphics backend is installed");
    return *installed();
}
}  // namespace

void install_backend(std::shared_ptr<backend> b) { installed() = std::move(b); }
std::shared_ptr<DirectX8> create_dx_root() { return current().create_root(); }
std::shared_ptr<D3DX8> create_d3dx() { return current().create_d3dx(); }

}  // namespace d3d

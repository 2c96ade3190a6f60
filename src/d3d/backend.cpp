#include "d3d/backend.hpp"

#include <memory>
#include <utility>

#include "d3d/result.hpp"
#include "support/lasting.hpp"

namespace d3d {
namespace {
// Never destroyed, like the game's module state: a harness that removes its
// backend while statics are being destroyed still finds the slot whole.
constinit support::lasting<std::shared_ptr<backend>> slot;
std::shared_ptr<backend>& installed() { return slot.value; }
backend& current() {
    if (!installed()) raise(E_FAIL, "no graphics backend is installed");
    return *installed();
}
}  // namespace

void install_backend(std::shared_ptr<backend> b) { installed() = std::move(b); }
std::shared_ptr<DirectX8> create_dx_root() { return current().create_root(); }
std::shared_ptr<D3DX8> create_d3dx() { return current().create_d3dx(); }

}  // namespace d3d

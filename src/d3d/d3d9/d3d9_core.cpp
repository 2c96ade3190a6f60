/*
 * Takes every enlisted object through release and remaking.
 */
#include "d3d/d3d9/d3d9_core.hpp"

#include <algorithm>

namespace d3d::d3d9 {

void core::dismiss(resource* r) { std::erase(resources_, r); }

void core::release_all() {
    for (resource* r : resources_) r->release_for_reset();
}

void core::let_go() {
    release_all();
    // ex_ owns no reference, so it is cleared before the device goes.
    ex_ = nullptr;
    device_.reset();
}

void core::make_all_again() {
    for (resource* r : resources_) r->make_again(*device_.get());
}

}  // namespace d3d::d3d9

// What a Direct3D 9 device and everything it makes share: the device
// itself and the list of its default-pool objects. A lost device is reset
// only once all of those are released; each keeps its contents and is made
// again after the reset, so nothing the game made is lost with the device.
#pragma once

#include <vector>

#include "d3d/d3d9/d3d9_api.hpp"

namespace d3d::d3d9 {

// A default-pool object of the device's, kept in the layer's memory too.
class resource {
public:
    virtual ~resource() = default;
    virtual void release_for_reset() = 0;
    virtual void make_again(IDirect3DDevice9& device) = 0;
};

class core {
public:
    core(com_ptr<IDirect3DDevice9> device, IDirect3DDevice9Ex* ex) : device_(std::move(device)), ex_(ex) {}
    core(const core&) = delete;
    core& operator=(const core&) = delete;

    IDirect3DDevice9& device() const { return *device_.get(); }
    IDirect3DDevice9Ex* ex() const { return ex_; }  // null for a plain device

    void enlist(resource* r) { resources_.push_back(r); }
    void dismiss(resource* r);
    void release_all();
    void make_all_again();
    // The game's device is released: every object made on it lets go of its
    // Direct3D one (keeping its contents in the layer, as through a reset)
    // and Direct3D's device goes with them, now, whatever the game still
    // holds. A Direct3D 9 device left to the process's end keeps its
    // driver's threads running into it, where Windows stops them wherever
    // they are.
    void let_go();

private:
    com_ptr<IDirect3DDevice9> device_;
    IDirect3DDevice9Ex* ex_;
    std::vector<resource*> resources_;
};

}  // namespace d3d::d3d9

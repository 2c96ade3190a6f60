// Direct3D 9 as MinGW-w64's own header declares it, and an owning pointer
// for its objects. The header defines many of the layer's names as macros
// (D3D_OK, D3DERR_INVALIDCALL, D3DTS_WORLD ...) to the same values: the
// layer's headers are read first, so that its own declarations stand, and
// code after this point uses the names unqualified. Where a type has the
// same name in both (D3DMATRIX, D3DPRESENT_PARAMETERS, D3DRECT), ::name
// is Direct3D 9's.
#pragma once

#include "d3d/call_rules.hpp"
#include "d3d/d3d8.hpp"
#include "d3d/d3dx8_math.hpp"
#include "d3d/fixed_state.hpp"
#include "d3d/picture.hpp"
#include "d3d/result.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <d3d9.h>

#include <utility>

namespace d3d::d3d9 {

// Holds one reference to a Direct3D 9 object and releases it.
template <class T>
class com_ptr {
public:
    com_ptr() = default;
    explicit com_ptr(T* p) : p_(p) {}
    ~com_ptr() { reset(); }
    com_ptr(com_ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    com_ptr& operator=(com_ptr&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    com_ptr(const com_ptr&) = delete;
    com_ptr& operator=(const com_ptr&) = delete;

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For a call that makes the object: the old one released first.
    T** out() {
        reset();
        return &p_;
    }
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }

private:
    T* p_ = nullptr;
};

}  // namespace d3d::d3d9

/*
 * Builds the texture from the kept picture, at construction and again through make_again, and
 * registers it with the core for as long as it lives.
 */
#include "d3d/d3d9/d3d9_texture.hpp"

#include <cstddef>
#include <cstring>
#include <utility>

#include "d3d/d3d9/d3d9_errors.hpp"

namespace d3d::d3d9 {

d3d9_texture::d3d9_texture(std::shared_ptr<core> home, picture pic) : home_(std::move(home)), picture_(std::move(pic)) {
    // Made before enlisting: if make raises, the destructor does not run, and an enlisted pointer
    // would be left behind.
    make(home_->device());
    home_->enlist(this);
}

d3d9_texture::~d3d9_texture() { home_->dismiss(this); }

void d3d9_texture::make(IDirect3DDevice9& device) {
    const auto format = static_cast<D3DFORMAT>(picture_.format);
    const UINT w = picture_.width, h = picture_.height;
    com_ptr<IDirect3DTexture9> staging;
    const char* call = "CreateTextureFromFileEx";
    check(device.CreateTexture(w, h, 1, 0, format, D3DPOOL_SYSTEMMEM, staging.out(), nullptr), call);
    D3DLOCKED_RECT locked{};
    check(staging->LockRect(0, &locked, nullptr, 0), call);
    const size_t row = static_cast<size_t>(w) * picture_.bytes_per_texel();
    // Row by row, because Pitch may exceed the row's bytes: with rows of 6 bytes and a Pitch of 8,
    // row 1 is read from byte 6 and written at byte 8.
    for (UINT y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                    picture_.texels.data() + y * row, row);
    check(staging->UnlockRect(0), call);
    check(device.CreateTexture(w, h, 1, 0, format, ::D3DPOOL_DEFAULT, texture_.out(), nullptr), call);
    check(device.UpdateTexture(staging.get(), texture_.get()), call);
}

}  // namespace d3d::d3d9

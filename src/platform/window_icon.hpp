// The main window's icon: a 32x32 picture in 24-bit colour, part of the
// program itself. It is the desktop icon's picture (the cube emblem that
// assets/pictures.cpp draws), turned into 24-bit colour with a colour key
// where it is see-through, by the asset generator at build time.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int icon_size = 32;

struct window_icon {
    // Rows top to bottom, pixels left to right, bytes red, green, blue.
    std::array<uint8_t, icon_size * icon_size * 3> rgb{};
    // Where the picture is not the cube: shown transparent.
    uint8_t key_red = 0, key_green = 0, key_blue = 0;
};

window_icon make_window_icon();

}  // namespace platform

// The main window's icon: a 32x32 picture in 24-bit colour, drawn here in
// code so that it is part of the program itself. A small cube seen from
// above a corner, each of its three faces in its own colour and divided
// into 3x3 tiles by dark grooves.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int icon_size = 32;

struct window_icon {
    // Rows top to bottom, pixels left to right, bytes red, green, blue.
    std::array<uint8_t, icon_size * icon_size * 3> rgb{};
    // Where the picture is not the cube: shown transparent.
    uint8_t key_red = 255, key_green = 0, key_blue = 255;
};

window_icon make_window_icon();

}  // namespace platform

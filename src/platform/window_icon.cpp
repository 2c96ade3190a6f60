/*
 * Copies the generated pixel bytes and colour key into a window_icon returned by value, after
 * compile-time checks that the generated table has the expected shape.
 */
#include "platform/window_icon.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace platform {
namespace {

// icon_side, icon_key and icon_rgb, written by the asset generator.
#include "window_icon.inc"

static_assert(icon_side == icon_size, "the generator draws the window icon at the window icon's size");
// The std::copy below relies on this: 32 * 32 * 3 = 3072 bytes, with no bound checked at run time.
static_assert(std::size(icon_rgb) == std::size(window_icon{}.rgb), "one red, green and blue byte a pixel");

}  // namespace

window_icon make_window_icon() {
    window_icon icon;
    std::copy(std::begin(icon_rgb), std::end(icon_rgb), icon.rgb.begin());
    icon.key_red = icon_key[0];
    icon.key_green = icon_key[1];
    icon.key_blue = icon_key[2];
    return icon;
}

}  // namespace platform

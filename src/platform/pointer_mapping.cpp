#include "platform/pointer_mapping.hpp"

#include <cmath>
#include <cstdint>

#include "platform/windowing.hpp"
#include "support/error.hpp"

namespace platform {
namespace {

// a * b / c rounded to nearest, for positive operands.
int scaled_round(int a, int b, int c) {
    const int64_t num = static_cast<int64_t>(a) * b;
    return static_cast<int>((2 * num + c) / (2 * static_cast<int64_t>(c)));
}

// The back-buffer pixel under the centre of screen pixel p, for a back
// buffer of `back` pixels shown over `shown` screen pixels from `origin`.
float back_pixel(int p, int origin, int shown, int back) {
    const double at = (static_cast<double>(p - origin) + 0.5) * back / shown;
    return static_cast<float>(std::floor(at));
}

}  // namespace

pixel_rect letterbox(int screen_width, int screen_height, int back_width, int back_height) {
    if (screen_width <= 0 || screen_height <= 0 || back_width <= 0 || back_height <= 0) {
        throw support::error(support::errc::invalid_argument, "letterbox of an empty screen or back buffer");
    }
    const int64_t screen_shape = static_cast<int64_t>(screen_width) * back_height;
    const int64_t back_shape = static_cast<int64_t>(screen_height) * back_width;
    pixel_rect r;
    if (screen_shape > back_shape) {  // wider than the back buffer: bars left and right
        r.height = screen_height;
        r.width = scaled_round(screen_height, back_width, back_height);
        r.x = (screen_width - r.width) / 2;
    } else {  // taller (or the same shape): bars above and below
        r.width = screen_width;
        r.height = scaled_round(screen_width, back_height, back_width);
        r.y = (screen_height - r.height) / 2;
    }
    return r;
}

twips_position pointer_twips(const pointer_mapping& mapping, int x, int y) {
    if (!mapping.covered) {
        return {static_cast<float>(x) * twips_per_pixel, static_cast<float>(y) * twips_per_pixel};
    }
    const pixel_rect shown =
        letterbox(mapping.screen_width, mapping.screen_height, mapping.back_width, mapping.back_height);
    return {back_pixel(x, shown.x, shown.width, mapping.back_width) * twips_per_pixel,
            back_pixel(y, shown.y, shown.height, mapping.back_height) * twips_per_pixel};
}

}  // namespace platform

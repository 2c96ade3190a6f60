#include "platform/pointer_mapping.hpp"

#include <cmath>

#include "support/error.hpp"
#include "support/letterbox.hpp"

namespace platform {
namespace {

// The back-buffer pixel under the centre of screen pixel p, for a back
// buffer of `back` pixels shown over `shown` screen pixels from `origin`.
float back_pixel(int p, int origin, int shown, int back) {
    const double at = (static_cast<double>(p - origin) + 0.5) * back / shown;
    return static_cast<float>(std::floor(at));
}

}  // namespace

twips_position pointer_twips(const pointer_mapping& mapping, int x, int y) {
    if (!mapping.covered) {
        return {static_cast<float>(x) * twips_per_pixel, static_cast<float>(y) * twips_per_pixel};
    }
    if (mapping.screen_width <= 0 || mapping.screen_height <= 0 || mapping.back_width <= 0 ||
        mapping.back_height <= 0) {
        throw support::error(support::errc::invalid_argument, "letterbox of an empty screen or back buffer");
    }
    const support::screen_rect shown =
        support::letterbox(mapping.screen_width, mapping.screen_height, mapping.back_width, mapping.back_height);
    return {back_pixel(x, shown.x, shown.width, mapping.back_width) * twips_per_pixel,
            back_pixel(y, shown.y, shown.height, mapping.back_height) * twips_per_pixel};
}

}  // namespace platform

#include "support/letterbox.hpp"

#include <cstdint>

namespace support {

screen_rect letterbox(int screen_width, int screen_height, int target_width, int target_height) {
    const int64_t sw = screen_width, sh = screen_height, tw = target_width, th = target_height;
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return {};
    if (sw * th == sh * tw) return {0, 0, screen_width, screen_height};
    if (sw * th > sh * tw) {  // wider than the target: bars left and right
        const int w = static_cast<int>((sh * tw + th / 2) / th);
        const int bars = screen_width - w;
        return {bars / 2, 0, w, screen_height};
    }
    const int h = static_cast<int>((sw * th + tw / 2) / tw);  // taller: bars above and below
    const int bars = screen_height - h;
    return {0, bars - bars / 2, screen_width, h};
}

}  // namespace support

// The one letterbox computation: where a picture of the target's size is
// shown on a screen (a window's drawable) of another size. Present draws
// there and the pointer mapping reads the pointer through it, so that the
// pixel the pointer is over is the pixel the picture shows.
#pragma once

namespace support {

// A rectangle of screen pixels, y down from the top row.
struct screen_rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const screen_rect&) const = default;
};

// The largest rectangle of the target's shape that fits the screen, its
// other side rounded to nearest (halves up), centred: the whole screen when
// the shapes agree. Where the bars' total is odd, the pixel over goes to the
// bar on the right, or to the bar above (OpenGL's rows run bottom up: the
// lower bar is the half rounded down). Empty when any size is not positive.
screen_rect letterbox(int screen_width, int screen_height, int target_width, int target_height);

}  // namespace support

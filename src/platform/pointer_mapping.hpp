// Where the pointer is, in the units the game's mouse handlers compare:
// twips, 15 to a pixel. Before the device covers the screen a pixel is a
// window pixel; afterwards the window shows the back buffer scaled to fit
// (letterboxed when the screen is not of the back buffer's shape, exactly
// where Present draws it: support/letterbox.hpp), and a pixel is a
// back-buffer pixel. The SDL layer and the headless one both map through
// here, so a scripted session sees exactly what a real one would.
#pragma once

namespace platform {

// Pointer coordinates reach the handlers in twips: 15 per pixel.
inline constexpr float twips_per_pixel = 15.0f;

struct pointer_mapping {
    bool covered = false;   // the device covers the screen
    int screen_width = 0;   // size of the covering window, in window pixels
    int screen_height = 0;
    int back_width = 0;     // the back buffer shown on it
    int back_height = 0;
};

struct twips_position {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const twips_position&) const = default;
};

// Maps a pointer position in window pixels to twips. Once covered, the
// position is taken to the back-buffer pixel under the pointer's pixel
// centre; positions in the letterbox's bars map beyond the back buffer's
// edges in the same scale, so motion there still counts as motion. A
// covered mapping with a size that is not positive raises.
twips_position pointer_twips(const pointer_mapping& mapping, int x, int y);

}  // namespace platform

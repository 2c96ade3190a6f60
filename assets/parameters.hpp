// Everything that decides what the shipped data looks like, in one place:
// the cubies' size and colours, the cubie pictures' tones, the frame's
// layout and palette, and the icon. The generator only turns these into files.
#pragma once

#include <cstdint>

namespace assets {

// An 8-bit-per-channel colour, as the pictures and cube.dat store it.
struct rgb8 {
    uint8_t r, g, b;
};

namespace cube {

// Cubie centres lie 2 apart on each axis, the middle cubie on the origin;
// each cubie is a box of this side, so neighbours are 0.1 apart.
inline constexpr double centre_spacing = 2.0;
inline constexpr double cubie_side = 1.9;

// The six sides of the puzzle (z is up). Opposite sides get the classic
// contrasting pairs: white/yellow, red/orange, blue/green.
inline constexpr rgb8 colour_plus_x = {210, 24, 34};     // red
inline constexpr rgb8 colour_minus_x = {255, 108, 0};    // orange
inline constexpr rgb8 colour_plus_y = {16, 76, 220};     // blue
inline constexpr rgb8 colour_minus_y = {0, 168, 72};     // green
inline constexpr rgb8 colour_plus_z = {250, 250, 250};   // white, on top
inline constexpr rgb8 colour_minus_z = {255, 212, 0};    // yellow, underneath
// The faces that touch a neighbour: the puzzle's dark inside, seen through
// the gaps and while a slice turns.
inline constexpr rgb8 colour_inner = {20, 20, 24};

}  // namespace cube

namespace cubie_picture {

// Any size works (the game scales them to 128x128); a power of two keeps the
// halving exact.
inline constexpr int size = 256;
// Brightness of a sticker's face in the plain picture and in the four
// highlight frames, 1 to 4, rising to full brightness: the selected slice
// pulses 0-1-2-3-4-3-2-1 against the plain puzzle.
inline constexpr double sticker_level[5] = {0.74, 0.80, 0.87, 0.94, 1.0};
// The dark plastic showing around each sticker, and how far a highlight
// frame lights it up (fraction of the sticker's level reached at frame 4).
inline constexpr double body_level = 0.10;
inline constexpr double rim_glow[5] = {0.0, 0.12, 0.24, 0.36, 0.50};
// The sticker: a rounded square inset from the cubie's edge (fractions of
// the picture side).
inline constexpr double sticker_inset = 0.075;
inline constexpr double sticker_corner = 0.11;
// The sticker bulges softly: its middle is this much brighter than its edge.
inline constexpr double sticker_dome = 0.06;
// Soft grain over the sticker: amplitude and feature size in texels.
inline constexpr double grain_amplitude = 0.018;
inline constexpr double grain_cell = 5.0;
inline constexpr uint32_t grain_seed = 0x2a5e17u;

}  // namespace cubie_picture

namespace frame {

inline constexpr int width = 1024;
inline constexpr int height = 768;
// The colour that lets the scene show through: pure blue, nowhere else used.
inline constexpr rgb8 key = {0, 0, 255};

// The scene window, a rounded rectangle (pixel edges, right/bottom
// exclusive). Over every camera position the game allows, the whole puzzle,
// even with a slice half turned, projects inside x 149..678, y 157..611;
// the window leaves a margin of more than 100 pixels around that.
inline constexpr int window_left = 28;
inline constexpr int window_top = 28;
inline constexpr int window_right = 798;
inline constexpr int window_bottom = 740;
inline constexpr double window_corner = 34.0;

// The bevelled brass ring around the window and around the side panel.
inline constexpr double bezel_width = 9.0;

// The side panel on the right holding the title and the emblem.
inline constexpr int panel_left = 824;
inline constexpr int panel_top = 28;
inline constexpr int panel_right = 998;
inline constexpr int panel_bottom = 740;
inline constexpr double panel_corner = 24.0;

// The title "ZARVO", stacked letter under letter in the panel.
inline constexpr double letter_width = 74.0;
inline constexpr double letter_height = 64.0;
inline constexpr double letter_pitch = 96.0;   // top of one letter to the next
inline constexpr double title_top = 70.0;
inline constexpr double letter_stroke = 15.0;  // stroke width
inline constexpr double letter_bevel = 4.0;    // width of the rounded edge

// The small cube emblem under the title: centre and half-width.
inline constexpr double emblem_centre_y = 636.0;
inline constexpr double emblem_radius = 62.0;

inline constexpr rgb8 body = {30, 36, 52};         // the frame's body
inline constexpr rgb8 panel = {18, 22, 33};        // the recessed side panel
inline constexpr rgb8 brass = {196, 156, 82};      // bezels and letters
inline constexpr double body_grain = 0.035;        // fine noise, hides 16-bit banding
inline constexpr uint32_t grain_seed = 0x51f00du;

}  // namespace frame

namespace icon {

// The desktop's icons, 32-bit with alpha: the small one (the size of the
// window's) and a large one. The emblem's centre, down from the top, and
// its radius (centre to corner), as fractions of the side.
inline constexpr int small_size = 32;
inline constexpr int large_size = 256;
inline constexpr double centre_y = 0.47;
inline constexpr double radius = 0.42;
// The window's icon is the small one in 24-bit colour, compiled into the
// program; this colour stands where it is see-through.
inline constexpr rgb8 window_key = {255, 0, 255};

}  // namespace icon

}  // namespace assets

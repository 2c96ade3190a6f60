// The colours of Zarvo's message boxes on Linux, the same on every X screen
// (Windows and the page draw their boxes in their own colours).
//
// SDL's X11 box turns each colour (r, g, b) into the X pixel value
// 0xRRGGBB and draws with it as it stands. That value is the colour only
// where a pixel is 8 bits of red, green and blue in that order (a 24-bit
// screen). On a 16-bit 5-6-5 screen X keeps the low 16 bits, green and
// blue, and reads them as red, green and blue: the dark grey box turns
// teal with yellow-green text. So the box is handed, for each colour, the
// channels whose packing is the pixel value the screen shows that colour
// with.
#pragma once

#include <SDL.h>

#include <array>

namespace platform::sdl {

// The box as SDL draws it by default, measured on a 24-bit screen: dark
// grey background, light grey text, grey button with a lighter border,
// yellow button text under the pointer. Indexed by SDL_MessageBoxColorType.
inline constexpr std::array<SDL_MessageBoxColor, SDL_MESSAGEBOX_COLOR_MAX> box_colours{{
    {56, 54, 53},     // background
    {209, 207, 205},  // text
    {140, 135, 129},  // button border
    {105, 102, 99},   // button background
    {205, 202, 53},   // button text under the pointer
}};

// The scheme that makes SDL's X11 box draw box_colours on a screen whose
// pixels have this format. A screen SDL gives no format for, an indexed
// (palette) screen or one whose pixels need more than 24 bits gets the
// colours as they are: right on a 24-bit screen, the best there is
// elsewhere.
SDL_MessageBoxColorScheme box_colour_scheme(const SDL_PixelFormat* screen);

// The same for the screen SDL's display `display` is on (the first
// display when it cannot tell).
SDL_MessageBoxColorScheme box_colour_scheme_for_display(int display);

}  // namespace platform::sdl

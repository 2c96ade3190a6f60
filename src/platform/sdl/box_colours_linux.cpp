/*
 * Finds the format of the screen a box will appear on and re-encodes box_colours for it. The
 * display lookup only supplies the format; with none, the colours pass through unchanged.
 */
#include "platform/sdl/box_colours.hpp"

#include <cstddef>
#include <cstdint>

namespace platform::sdl {

SDL_MessageBoxColorScheme box_colour_scheme(const SDL_PixelFormat* screen) {
    SDL_MessageBoxColorScheme scheme{};
    // The null test must come first, as the later ones read the format. White sets all the colour
    // bits, so it shows whether a pixel fits 24 bits.
    const bool packable = screen && !SDL_ISPIXELFORMAT_INDEXED(screen->format) &&
                          SDL_MapRGB(screen, 255, 255, 255) <= 0xFFFFFFu;
    for (std::size_t i = 0; i < box_colours.size(); ++i) {
        const SDL_MessageBoxColor& c = box_colours[i];
        if (!packable) {
            scheme.colors[i] = c;
            continue;
        }
        // SDL packs the three channels back into exactly this value.
        const uint32_t pixel = SDL_MapRGB(screen, c.r, c.g, c.b);
        // On a 5-6-5 screen the background (56, 54, 53) maps to 0x39A6, handed over as (0, 57,
        // 166).
        scheme.colors[i] = {static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8),
                            static_cast<Uint8>(pixel)};
    }
    return scheme;
}

SDL_MessageBoxColorScheme box_colour_scheme_for_display(int display) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0 && SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return box_colour_scheme(nullptr);
    }
    SDL_PixelFormat* format = SDL_AllocFormat(mode.format);
    const SDL_MessageBoxColorScheme scheme = box_colour_scheme(format);
    if (format) SDL_FreeFormat(format);
    return scheme;
}

}  // namespace platform::sdl

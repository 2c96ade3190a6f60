// The message box's colours on screens of every pixel layout, as SDL's X11
// box hands them to X: each colour packed as the pixel value 0xRRGGBB, of
// which the screen keeps the bits its pixels have.
#include "platform/sdl/box_colours.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

using platform::sdl::box_colour_scheme;
using platform::sdl::box_colours;

struct format_deleter {
    void operator()(SDL_PixelFormat* f) const { SDL_FreeFormat(f); }
};
using format_ptr = std::unique_ptr<SDL_PixelFormat, format_deleter>;

format_ptr screen_format(Uint32 format) {
    format_ptr f(SDL_AllocFormat(format));
    if (!f) ADD_FAILURE() << "SDL_AllocFormat: " << SDL_GetError();
    return f;
}

// The colour a screen of this format shows for a box colour as SDL's X11
// box draws it.
SDL_MessageBoxColor shown_on(const SDL_PixelFormat& screen, const SDL_MessageBoxColor& c) {
    uint32_t pixel = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    if (screen.BitsPerPixel < 32) pixel &= (uint32_t{1} << screen.BitsPerPixel) - 1;
    SDL_MessageBoxColor seen{};
    SDL_GetRGB(pixel, &screen, &seen.r, &seen.g, &seen.b);
    return seen;
}

// Within what a channel of `loss` lost bits can hold.
void expect_near(const SDL_MessageBoxColor& seen, const SDL_MessageBoxColor& want, const SDL_PixelFormat& screen) {
    EXPECT_LE(std::abs(seen.r - want.r), (1 << screen.Rloss) - 1) << "red";
    EXPECT_LE(std::abs(seen.g - want.g), (1 << screen.Gloss) - 1) << "green";
    EXPECT_LE(std::abs(seen.b - want.b), (1 << screen.Bloss) - 1) << "blue";
}

void expect_same(const SDL_MessageBoxColor& got, const SDL_MessageBoxColor& want) {
    EXPECT_EQ(got.r, want.r) << "red";
    EXPECT_EQ(got.g, want.g) << "green";
    EXPECT_EQ(got.b, want.b) << "blue";
}

TEST(box_colours, a_24_bit_screen_gets_the_colours_sdl_draws_there_by_default) {
    // SDL's own default box on a 24-bit X screen, as screenshots show it.
    const format_ptr screen = screen_format(SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(screen);
    const SDL_MessageBoxColorScheme scheme = box_colour_scheme(screen.get());
    const SDL_MessageBoxColor measured[] = {{56, 54, 53}, {209, 207, 205}, {140, 135, 129}, {105, 102, 99},
                                            {205, 202, 53}};
    for (int i = 0; i < SDL_MESSAGEBOX_COLOR_MAX; ++i) {
        SCOPED_TRACE("colour " + std::to_string(i));
        expect_same(scheme.colors[i], measured[i]);
    }
}

TEST(box_colours, every_screen_layout_shows_the_same_colours_to_within_its_bits) {
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_BGR565, SDL_PIXELFORMAT_RGB555,
                                SDL_PIXELFORMAT_RGB444, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888,
                                SDL_PIXELFORMAT_RGB24}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        const format_ptr screen = screen_format(format);
        ASSERT_TRUE(screen);
        const SDL_MessageBoxColorScheme scheme = box_colour_scheme(screen.get());
        for (int i = 0; i < SDL_MESSAGEBOX_COLOR_MAX; ++i) {
            SCOPED_TRACE("colour " + std::to_string(i));
            expect_near(shown_on(*screen, scheme.colors[i]), box_colours[i], *screen);
        }
    }
}

TEST(box_colours, the_plain_colours_turn_teal_on_a_16_bit_screen_which_the_scheme_prevents) {
    // What the box looked like at depth 16 with SDL's colours handed over
    // as they are: the background's green and blue read as red, green and
    // blue, a teal far from the dark grey.
    const format_ptr screen = screen_format(SDL_PIXELFORMAT_RGB565);
    ASSERT_TRUE(screen);
    const SDL_MessageBoxColor plain = shown_on(*screen, box_colours[SDL_MESSAGEBOX_COLOR_BACKGROUND]);
    EXPECT_LT(plain.r, 60);
    EXPECT_GT(plain.g, 180);
    EXPECT_GT(plain.b, 160);
    const SDL_MessageBoxColorScheme scheme = box_colour_scheme(screen.get());
    expect_near(shown_on(*screen, scheme.colors[SDL_MESSAGEBOX_COLOR_BACKGROUND]),
                box_colours[SDL_MESSAGEBOX_COLOR_BACKGROUND], *screen);
}

TEST(box_colours, a_screen_with_no_format_a_palette_or_wide_pixels_gets_the_colours_as_they_are) {
    const format_ptr palette = screen_format(SDL_PIXELFORMAT_INDEX8);
    const format_ptr wide = screen_format(SDL_PIXELFORMAT_ARGB2101010);
    ASSERT_TRUE(palette && wide);
    const std::initializer_list<const SDL_PixelFormat*> screens{nullptr, palette.get(), wide.get()};
    for (const SDL_PixelFormat* screen : screens) {
        const SDL_MessageBoxColorScheme scheme = box_colour_scheme(screen);
        for (int i = 0; i < SDL_MESSAGEBOX_COLOR_MAX; ++i) expect_same(scheme.colors[i], box_colours[i]);
    }
}

}  // namespace

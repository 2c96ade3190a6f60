// Splitting a keyed screen quad: every pixel of the quad is drawn exactly
// once or skipped, skipped only over fully transparent texels, drawn
// without blending only over fully opaque ones; quads it cannot judge are
// left whole.
#include "graphics/api/gl/keyed_quad.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "graphics/api/picture.hpp"
#include "graphics_api/picture_texels.hpp"

namespace {

using namespace d3d;
using namespace d3d::gl;
using test_support::argb_of;

// An A8R8G8B8 picture whose texel (x, y) has the alpha given.
template <class Alpha>
picture argb_picture(uint32_t w, uint32_t h, Alpha alpha) {
    // The layout matches what `argb_of` reads back: four bytes a texel, rows top first, no padding
    // between rows.
    picture p;
    p.width = w;
    p.height = h;
    p.format = D3DFMT_A8R8G8B8;
    p.texels.resize(size_t{w} * h * 4);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // The shift binds tighter than the `|`, so alpha 128 gives 0x80123456. The colour bits
            // stay set even where alpha is 0, so a clear texel can be told by its alpha alone, not
            // by the whole value being zero.
            const uint32_t v = static_cast<uint32_t>(alpha(x, y)) << 24 | 0x123456u;
            std::memcpy(&p.texels[(size_t{y} * w + x) * 4], &v, 4);
        }
    return p;
}

// The game's overlay: the whole target, the texture's 0..1 across it.
void full_screen(quad_corner (&c)[4], float w, float h, float z = 0, float u1 = 1, float v1 = 1) {
    // The corners run top left, bottom left, top right, bottom right, so c[1] and c[2] lie on the
    // shared diagonal. Each lists x, y, z, rhw, u, v. Tests that spoil a quad or repeat the
    // texture start from this order.
    c[0] = {0, 0, z, 1, 0, 0};
    c[1] = {0, h, z, 1, 0, v1};
    c[2] = {w, 0, z, 1, u1, 0};
    c[3] = {w, h, z, 1, u1, v1};
}

// Checks the plan against the picture texel by texel, for a 1:1 quad over
// a target of the picture's size.
void expect_faithful(const quad_plan& plan, const picture& pic) {
    // Signed sizes, so that a rectangle starting left of or above the target compares as negative
    // instead of wrapping round.
    const int w = static_cast<int>(pic.width), h = static_cast<int>(pic.height);
    std::vector<int> hits(static_cast<size_t>(w) * h, 0);
    // The bounds are asserted before the loops because a rectangle outside the target would index
    // past `hits`. A failed ASSERT returns from this lambda alone; the function goes on to the
    // next rectangle.
    const auto each = [&](const pixel_rect& r, auto&& check) {
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.width, w);
        ASSERT_LE(r.y + r.height, h);
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) {
                // Pixel (x, y) takes its colour from texel (x, y) because the quad is 1:1, so the
                // same pair indexes both the hit count and the picture.
                ++hits[static_cast<size_t>(y) * w + x];
                check(argb_of(pic, static_cast<uint32_t>(x), static_cast<uint32_t>(y)) >> 24, x, y);
            }
    };
    for (const pixel_rect& r : plan.skipped)
        each(r, [](uint32_t a, int x, int y) { ASSERT_EQ(a, 0u) << "skipped over a visible texel at " << x << "," << y; });
    // A blended part may lie over any alpha, since blending gives the right result for clear, soft
    // and opaque texels alike. Just the unblended parts need alpha 255.
    for (const quad_plan::part& p : plan.draws)
        each(p.area, [&](uint32_t a, int x, int y) {
            if (!p.blend) {
                ASSERT_EQ(a, 255u) << "unblended over a see-through texel at " << x << "," << y;
            }
        });
    // A count of 0 is a pixel the plan forgot, and 2 is an overlap, which would blend the texel
    // onto the target twice.
    for (int i = 0; i < w * h; ++i) ASSERT_EQ(hits[static_cast<size_t>(i)], 1) << "pixel " << i % w << "," << i / w;
}

// Queries name inclusive texel bounds, so 16..47 is exactly the clear square. Starting at 8
// instead takes in the opaque columns 8..15 and turns the answer to mixed. The block at 56..63,
// 0..7 is opaque except for the half-alpha texel at (60, 3), which is enough to make it mixed.
TEST(alpha_map, sums_up_blocks_and_ranges) {
    // Opaque but for a transparent square at 16..47 and one half-alpha texel.
    const picture pic = argb_picture(64, 64, [](uint32_t x, uint32_t y) {
        if (x == 60 && y == 3) return 128u;
        return x >= 16 && x < 48 && y >= 16 && y < 48 ? 0u : 255u;
    });
    const alpha_map m(pic);
    EXPECT_FALSE(m.all_solid());
    EXPECT_TRUE(m.any_clear());
    EXPECT_EQ(m.over(16, 16, 47, 47), coverage::clear);
    EXPECT_EQ(m.over(0, 0, 15, 63), coverage::solid);
    EXPECT_EQ(m.over(8, 16, 47, 47), coverage::mixed);
    EXPECT_EQ(m.over(56, 0, 63, 7), coverage::mixed);

    picture plain;
    plain.width = plain.height = 4;
    plain.format = D3DFMT_R5G6B5;
    // 4 * 4 texels of two bytes, all zero. R5G6B5 carries no alpha, so even black texels must
    // count as solid.
    plain.texels.assign(32, 0);
    EXPECT_TRUE(alpha_map(plain).all_solid());
    EXPECT_EQ(alpha_map(plain).over(0, 0, 3, 3), coverage::solid);

    // Ten is not a multiple of eight, so the last blocks are two texels wide or high; they must
    // not count the missing texels as clear.
    const picture opaque = argb_picture(10, 10, [](uint32_t, uint32_t) { return 255u; });
    EXPECT_TRUE(alpha_map(opaque).all_solid());
    EXPECT_FALSE(alpha_map(opaque).any_clear());
}

TEST(alpha_map, agrees_with_the_texels_in_both_alpha_formats_at_any_width) {
    struct shape {
        uint32_t format, width, height;
    };
    // None of these sides is a multiple of eight, so each picture ends in cut-off blocks on the
    // right and at the bottom: 9 wide leaves a block of one column, 31 wide one of seven.
    for (const shape& sh : {shape{D3DFMT_A8R8G8B8, 9, 11}, shape{D3DFMT_A8R8G8B8, 31, 17},
                            shape{D3DFMT_A1R5G5B5, 13, 9}, shape{D3DFMT_A1R5G5B5, 30, 20}}) {
        SCOPED_TRACE(std::to_string(sh.format) + " " + std::to_string(sh.width) + "x" + std::to_string(sh.height));
        picture p;
        p.width = sh.width;
        p.height = sh.height;
        p.format = sh.format;
        const uint32_t bpp = sh.format == D3DFMT_A8R8G8B8 ? 4 : 2;
        p.texels.resize(size_t{sh.width} * sh.height * bpp);
        // Blocks all clear, all full, and mixed, with colour bits set throughout.
        for (uint32_t y = 0; y < sh.height; ++y)
            for (uint32_t x = 0; x < sh.width; ++x) {
                // Whole 8x8 blocks take turns by kind: 0 is clear, 1 is full, 2 has a full texel
                // where x * 5 + y divides by 7. In the 9x11 picture block (1, 1) is of kind 2 and
                // holds just (8, 8), (8, 9) and (8, 10); 40 + 9 = 49 makes the middle one full.
                const uint32_t kind = (x / 8 + y / 8) % 3;
                const bool full = kind == 1 || (kind == 2 && (x * 5 + y) % 7 == 0);
                // Alpha is the top byte in one format and the single bit 0x8000 in the other. The
                // colour bits never reach it: 0x7BCD stays below 0x8000.
                const uint32_t v = bpp == 4 ? (full ? 0xFF000000u : 0u) | 0x00ABCDEFu : (full ? 0x8000u : 0u) | 0x7BCDu;
                std::memcpy(&p.texels[(size_t{y} * sh.width + x) * bpp], &v, bpp);
            }
        const alpha_map m(p);
        for (uint32_t by = 0; by * 8 < sh.height; ++by)
            for (uint32_t bx = 0; bx * 8 < sh.width; ++bx) {
                bool any_full = false, any_clear = false;
                for (uint32_t y = by * 8; y < std::min(sh.height, by * 8 + 8); ++y)
                    for (uint32_t x = bx * 8; x < std::min(sh.width, bx * 8 + 8); ++x)
                        (argb_of(p, x, y) >> 24 ? any_full : any_clear) = true;
                const coverage want = any_full && any_clear ? coverage::mixed : any_full ? coverage::solid : coverage::clear;
                // The query names one texel, the block's first, while `want` sums up the whole
                // block. In the 9x11 picture (8, 8) is clear by itself, but the answer wanted is
                // mixed, because (8, 9) is full.
                EXPECT_EQ(m.over(static_cast<int>(bx * 8), static_cast<int>(by * 8), static_cast<int>(bx * 8),
                                 static_cast<int>(by * 8)),
                          want)
                    << "block " << bx << "," << by;
            }
    }
}

TEST(keyed_quad, the_frame_picture_splits_faithfully_into_few_parts) {
    const std::filesystem::path frame = std::filesystem::path(ZARVO_DATA_DIR) / "textures" / "frame.bmp";
    const picture pic = load_picture(frame.string(), {D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, D3DX_FILTER_POINT,
                                                      0x000000FF});
    // `expect_faithful` compares pixel with texel one to one, so the picture must have exactly the
    // size of the target planned for below.
    ASSERT_EQ(pic.width, 1024u);
    ASSERT_EQ(pic.height, 768u);
    quad_corner c[4];
    full_screen(c, 1024, 768);
    const auto plan = plan_keyed_quad(c, alpha_map(pic), 1024, 768);
    ASSERT_TRUE(plan);
    expect_faithful(*plan, pic);
    // The window onto the puzzle is most of the screen: most is skipped.
    long skipped = 0;
    // Widened before multiplying, so the product is computed as long.
    for (const pixel_rect& r : plan->skipped) skipped += long{r.width} * r.height;
    EXPECT_GT(skipped, 1024L * 768 / 2);
    std::cout << plan->draws.size() << " draws, " << plan->skipped.size() << " skipped areas of " << skipped
              << " pixels" << std::endl;
}

TEST(keyed_quad, a_picture_with_scattered_alpha_splits_faithfully) {
    // Holes of several sizes, edges off the tile grid, a soft band.
    const picture pic = argb_picture(200, 120, [](uint32_t x, uint32_t y) {
        // The band's alpha climbs by 7 a column and wraps: 0 at x = 0, 252 at 36, 3 at 37. It
        // mixes clear, soft and nearly opaque texels within a few pixels.
        if (y >= 100) return (x * 7) % 256;
        // The middle hole is a single column, x = 130, narrower than one 8-texel block, so
        // skipping a block for it would lose opaque texels on either side.
        const bool hole = (x >= 13 && x < 97 && y >= 5 && y < 70) || (x >= 130 && x < 131 && y < 90) ||
                          (x >= 140 && y >= 30 && y < 64);
        return hole ? 0u : 255u;
    });
    quad_corner c[4];
    full_screen(c, 200, 120, 0.5f);
    const auto plan = plan_keyed_quad(c, alpha_map(pic), 200, 120);
    ASSERT_TRUE(plan);
    EXPECT_FLOAT_EQ(plan->depth, 0.5f);
    EXPECT_FALSE(plan->skipped.empty());
    expect_faithful(*plan, pic);
}

TEST(keyed_quad, leaves_whole_what_it_cannot_judge) {
    // Half clear and half opaque, so an unspoiled quad has something to skip; a refusal below
    // comes from the corners, not from the picture.
    const picture pic = argb_picture(64, 64, [](uint32_t x, uint32_t) { return x < 32 ? 0u : 255u; });
    const alpha_map m(pic);
    struct bad {
        const char* what;
        void (*change)(quad_corner (&)[4]);
    };
    // Each case breaks one property of a good quad. For the affine case, u at the last corner
    // should be c[1].u + c[2].u - c[0].u = 1, and 0.5 bends the mapping.
    const bad cases[] = {
        {"depths differ", [](quad_corner(&c)[4]) { c[3].z = 0.25f; }},
        {"1/w differs", [](quad_corner(&c)[4]) { c[1].rhw = 0.5f; }},
        {"not a rectangle", [](quad_corner(&c)[4]) { c[3].x = 60; }},
        {"diagonal between first and last", [](quad_corner(&c)[4]) { std::swap(c[2], c[3]); }},
        {"not affine", [](quad_corner(&c)[4]) { c[3].u = 0.5f; }},
        {"not finite", [](quad_corner(&c)[4]) { c[0].u = std::numeric_limits<float>::quiet_NaN(); }},
        {"behind the eye", [](quad_corner(&c)[4]) {
             // The four values stay equal, so the check for differing 1/w cannot be what refuses
             // this quad; the negative sign has to.
             for (auto& k : c) k.rhw = -1;
         }},
    };
    for (const bad& b : cases) {
        SCOPED_TRACE(b.what);
        quad_corner c[4];
        // The corners are rebuilt on each turn, so one case's change does not carry over into the
        // next.
        full_screen(c, 64, 64);
        b.change(c);
        EXPECT_FALSE(plan_keyed_quad(c, m, 64, 64));
    }

    // The texture twice across: the right half of the quad samples where
    // the coordinates wrap, and nothing there is skipped or left unblended
    // on a guess; the left half samples the texture as it lies.
    quad_corner c[4];
    // With u running 0..2 over 64 pixels, a pixel steps two texels. The clear texels 0..31
    // therefore fall on pixels 0..15, which gives the limit of 16 below, and wrapping starts at
    // pixel 32.
    full_screen(c, 64, 64, 0, 2, 1);
    const auto wrapped = plan_keyed_quad(c, m, 64, 64);
    ASSERT_TRUE(wrapped);
    EXPECT_FALSE(wrapped->skipped.empty());
    for (const pixel_rect& r : wrapped->skipped) EXPECT_LE(r.x + r.width, 16);
    for (const auto& p : wrapped->draws) {
        if (p.area.x + p.area.width > 32) {
            EXPECT_TRUE(p.blend);
        }
    }
}

TEST(keyed_quad, a_quad_inside_the_target_covers_only_itself) {
    const picture pic = argb_picture(32, 32, [](uint32_t, uint32_t) { return 0u; });
    // 32x32 pixels at (100, 50), 1:1 with the picture. The bounds checked below are its edges
    // rounded outwards to multiples of 16: 100 to 96, 132 to 144, 50 to 48, 82 to 96.
    quad_corner c[4] = {{100, 50, 0, 1, 0, 0}, {100, 82, 0, 1, 0, 1}, {132, 50, 0, 1, 1, 0}, {132, 82, 0, 1, 1, 1}};
    const auto plan = plan_keyed_quad(c, alpha_map(pic), 640, 480);
    ASSERT_TRUE(plan);
    long area = 0;
    for (const pixel_rect& r : plan->skipped) {
        EXPECT_GE(r.x, 96);
        EXPECT_LE(r.x + r.width, 144);
        area += long{r.width} * r.height;
    }
    for (const auto& p : plan->draws) {
        // A tile crossed by an edge is partly outside the quad, so it cannot be judged from the
        // texels alone and has to be drawn with blending.
        EXPECT_TRUE(p.blend);  // the tiles its edges cross
        EXPECT_GE(p.area.y, 48);
        EXPECT_LE(p.area.y + p.area.height, 96);
    }
    // Without this an empty skip list would pass. The 16-pixel square from (112, 64) lies wholly
    // inside the quad and is clear.
    EXPECT_GT(area, 0);
}

}  // namespace

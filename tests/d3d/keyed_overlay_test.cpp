// The keyed overlay's plan of the framing picture: every pixel drawn
// exactly once or skipped, each square of 8x8 texels skipped when all its
// texels are fully transparent, drawn without blending when all are fully
// opaque, blended otherwise; and the overlay quad known only as the game
// makes it.
#include "d3d/gl/keyed_overlay.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "d3d/picture.hpp"
#include "graphics/geometry_data.hpp"
#include "d3d/picture_texels.hpp"

namespace {

using namespace d3d;
using namespace d3d::gl;
using test_support::argb_of;

// An A8R8G8B8 picture whose texel (x, y) has the alpha given.
picture argb_picture(uint32_t w, uint32_t h, const std::function<uint32_t(uint32_t, uint32_t)>& alpha) {
    picture p;
    p.width = w;
    p.height = h;
    p.format = D3DFMT_A8R8G8B8;
    p.texels.resize(size_t{w} * h * 4);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t v = alpha(x, y) << 24 | 0x123456u;
            std::memcpy(&p.texels[(size_t{y} * w + x) * 4], &v, 4);
        }
    return p;
}

// Checks the plan against the picture square by square: each pixel in one
// area only; skipped exactly where the square's texels are all clear,
// unblended exactly where they are all opaque.
void expect_faithful(const overlay_plan& plan, const picture& pic) {
    const int w = static_cast<int>(pic.width), h = static_cast<int>(pic.height);
    enum class in : uint8_t { none, skipped, plain, blended };
    std::vector<in> where(static_cast<size_t>(w) * h, in::none);
    const auto mark = [&](const pixel_rect& r, in what) {
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.width, w);
        ASSERT_LE(r.y + r.height, h);
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) {
                in& slot = where[static_cast<size_t>(y) * w + x];
                ASSERT_EQ(slot, in::none) << "pixel " << x << "," << y << " twice";
                slot = what;
            }
    };
    for (const pixel_rect& r : plan.skipped) mark(r, in::skipped);
    for (const overlay_plan::part& p : plan.draws) mark(p.area, p.blend ? in::blended : in::plain);
    for (int sy = 0; sy < h; sy += 8)
        for (int sx = 0; sx < w; sx += 8) {
            bool any_seen = false, all_full = true;
            for (int y = sy; y < std::min(h, sy + 8); ++y)
                for (int x = sx; x < std::min(w, sx + 8); ++x) {
                    const uint32_t a = argb_of(pic, static_cast<uint32_t>(x), static_cast<uint32_t>(y)) >> 24;
                    any_seen = any_seen || a != 0;
                    all_full = all_full && a == 255;
                }
            const in want = !any_seen ? in::skipped : all_full ? in::plain : in::blended;
            for (int y = sy; y < std::min(h, sy + 8); ++y)
                for (int x = sx; x < std::min(w, sx + 8); ++x)
                    ASSERT_EQ(where[static_cast<size_t>(y) * w + x], want) << "pixel " << x << "," << y;
        }
}

TEST(keyed_overlay, the_frame_picture_splits_faithfully_into_few_parts) {
    const std::filesystem::path frame = std::filesystem::path(ZARVO_DATA_DIR) / "textures" / "frame.bmp";
    const picture pic = load_picture(frame.string(), {D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, D3DX_FILTER_POINT,
                                                      0x000000FF});
    ASSERT_EQ(pic.width, 1024u);
    ASSERT_EQ(pic.height, 768u);
    const auto plan = plan_overlay(pic);
    ASSERT_TRUE(plan);
    expect_faithful(*plan, pic);
    // The window onto the puzzle is most of the screen: most is skipped.
    long skipped = 0;
    for (const pixel_rect& r : plan->skipped) skipped += long{r.width} * r.height;
    EXPECT_GT(skipped, 1024L * 768 / 2);
    std::cout << plan->draws.size() << " draws, " << plan->skipped.size() << " skipped areas of " << skipped
              << " pixels" << std::endl;
}

TEST(keyed_overlay, pictures_with_scattered_alpha_split_faithfully_at_any_size) {
    // Holes of several sizes, edges off the square grid, a soft band; odd
    // sizes leave narrow squares at the right and bottom.
    const auto alpha = [](uint32_t x, uint32_t y) -> uint32_t {
        if (y >= 100) return (x * 7) % 256;
        const bool hole = (x >= 13 && x < 97 && y >= 5 && y < 70) || (x >= 130 && x < 131 && y < 90) ||
                          (x >= 140 && y >= 30 && y < 64) || (x < 8 && y < 8);
        return hole ? 0u : 255u;
    };
    for (const uint32_t width : {200u, 201u, 203u})
        for (const uint32_t height : {120u, 123u}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            const picture pic = argb_picture(width, height, alpha);
            const auto plan = plan_overlay(pic);
            ASSERT_TRUE(plan);
            expect_faithful(*plan, pic);
        }
}

TEST(keyed_overlay, a_picture_with_nothing_to_skip_has_no_plan) {
    picture plain;
    plain.width = plain.height = 16;
    plain.format = D3DFMT_R5G6B5;
    plain.texels.assign(16 * 16 * 2, 0);  // black, and no alpha to read
    EXPECT_FALSE(plan_overlay(plain));
    EXPECT_FALSE(plan_overlay(argb_picture(16, 16, [](uint32_t, uint32_t) { return 255u; })));
    // Transparent texels, but none of the squares all transparent.
    EXPECT_FALSE(plan_overlay(argb_picture(16, 16, [](uint32_t x, uint32_t y) { return (x + y) % 2 ? 0u : 255u; })));
    EXPECT_TRUE(plan_overlay(argb_picture(16, 16, [](uint32_t x, uint32_t) { return x < 8 ? 0u : 255u; })));
}

// The game's own overlay vertices are the overlay quad; any one value of
// them changed makes another quad, drawn whole.
TEST(keyed_overlay, knows_the_games_overlay_quad_and_nothing_else) {
    geometry_data::reset_module_state();
    geometry_data::build_overlay();
    float game[32];
    std::memcpy(game, &geometry_data::overlay_vertices[0], sizeof game);
    EXPECT_TRUE(is_overlay_quad(game, 1024, 768));
    EXPECT_FALSE(is_overlay_quad(game, 800, 600));  // another target
    const int colours[] = {4, 5};                   // the diffuse and specular colours do not count
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        float changed[32];
        std::memcpy(changed, game, sizeof changed);
        changed[i] += 0.5f;
        const bool colour = std::find(std::begin(colours), std::end(colours), i % 8) != std::end(colours);
        EXPECT_EQ(is_overlay_quad(changed, 1024, 768), colour);
    }
    geometry_data::reset_module_state();
}

}  // namespace

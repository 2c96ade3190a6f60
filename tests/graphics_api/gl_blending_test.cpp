// The OpenGL device's screen quads and states, read back from its target:
// blending by texture alpha, the colour key and the keyed overlay, scaled
// pictures, culling and lighting, clears.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics_api/gl_fixture.hpp"

namespace {

using namespace d3d;
using namespace gl_test;

TEST_F(gl_device, a_screen_quad_blends_by_its_texture_alpha) {
    make_device();
    // The texture: opaque blue on the left quarter, half-transparent in the
    // middle, fully transparent on the right; the quad's diffuse alpha is
    // 0, as the overlay's is, and does not count.
    auto tex = texture_of(
        "a.bmp", 4, 1, [](int x, int) { return x == 0   ? 0xFF0000FFu
                                               : x == 1 ? 0x800000FFu
                                                        : 0x000000FFu; },
        SDL_PIXELFORMAT_ARGB8888, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN);
    ASSERT_EQ(tex->format(), D3DFMT_A8R8G8B8);
    auto quad = screen_quad(0, 0, W, H);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        dev->Clear(0, nullptr, 3, 0xFFFF0000, 1.0f, 0);  // the scene: red
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, static_cast<uint32_t>(-1));
        dev->SetTexture(0, tex);
        draw(quad, 452, D3DPT_TRIANGLESTRIP, 2);
        const std::vector<uint16_t> t = target();
        EXPECT_EQ(at(t, 10, 10), 0x001F);
        EXPECT_TRUE(close_to(at(t, 384, 400), quantised(255 * (1 - 128 / 255.0), 0, 255 * (128 / 255.0))));
        EXPECT_EQ(at(t, 600, 700), 0xF800);
        EXPECT_EQ(at(t, W - 1, H - 1), 0xF800);
    }
    // Without blending the texels are drawn as they are.
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    draw(quad, 452, D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(at(target(), 600, 700), 0x001F);
}

TEST_F(gl_device, keyed_texels_of_a_frame_picture_let_the_scene_through) {
    make_device();
    set_camera();
    // The frame: grey with a pure blue window in the middle, keyed by 0xFF
    // as the game loads frame.bmp (its own size, its own format, point).
    const std::string path = write_bmp(dir.file("frame.bmp"), 64, 48, [](int x, int y) {
        return x >= 16 && x < 48 && y >= 12 && y < 36 ? 0xFF0000FFu : 0xFF808080u;
    });
    auto frame =
        d3dx->CreateTextureFromFileEx(*dev, path, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                      D3DPOOL_MANAGED, D3DX_FILTER_POINT, D3DX_FILTER_POINT, 0xFF, nullptr, nullptr);
    EXPECT_EQ(frame->width(), 64u);
    EXPECT_EQ(frame->format(), D3DFMT_A8R8G8B8);
    EXPECT_EQ(frame->levels(), 7u);
    auto scene = buffer_of(std::vector<lit_vertex>{
        {-20, 5, -20, 0xFF00FF00, 0, 0, 0}, {20, 5, -20, 0xFF00FF00, 0, 0, 0}, {0, 5, 40, 0xFF00FF00, 0, 0, 0}});
    dev->Clear(0, nullptr, 3, 0, 1.0f, 0);
    draw(scene, 450, D3DPT_TRIANGLELIST, 1);  // green everywhere near the middle
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, static_cast<uint32_t>(-1));
    dev->SetTexture(0, frame);
    draw(screen_quad(0, 0, W, H), 452, D3DPT_TRIANGLESTRIP, 2);
    const std::vector<uint16_t> t = target();
    EXPECT_EQ(at(t, W / 2, H / 2), 0x07E0);  // through the keyed window
    EXPECT_EQ(at(t, 16 * 16 + 2, 12 * 16 + 2), 0x07E0);
    EXPECT_TRUE(close_to(at(t, 16 * 16 - 2, H / 2), quantised(128, 128, 128)));  // the frame itself
    EXPECT_TRUE(close_to(at(t, 5, 5), quantised(128, 128, 128)));
}

// A quad over a texture with transparent and opaque parts is drawn in
// parts, skipped or unblended where its texels allow; culling on (with the
// quad facing the eye) draws it whole. Both must leave the same colour and
// depth, frame after frame and after the quad's vertices change.
TEST_F(gl_device, a_keyed_quad_leaves_what_drawing_it_whole_leaves) {
    make_device();
    // Opaque grey with a transparent window, a half-transparent band and a
    // single transparent texel, at the target's own size.
    auto frame = texture_of(
        "frame.bmp", W, H,
        [](int x, int y) {
            if (x >= 100 && x < 700 && y >= 40 && y < 600) return 0x00000000u;
            if (y >= 700 && y < 720) return 0x80FFFF00u;
            if (x == 900 && y == 300) return 0x00FFFFFFu;
            return 0xFF808080u;
        },
        SDL_PIXELFORMAT_ARGB8888, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN);
    ASSERT_EQ(frame->format(), D3DFMT_A8R8G8B8);
    // The scene beneath: colours and depths that vary over the screen.
    auto scene = buffer_of(std::vector<screen_vertex>{{0, 0, 0.2f, 1, 0xFFFF0000, 0, 0, 0},
                                                      {0, H, 0.9f, 1, 0xFF00FF00, 0, 0, 0},
                                                      {W, 0, 0.4f, 1, 0xFF0000FF, 0, 0, 0},
                                                      {W, H, 0.6f, 1, 0xFFFFFFFF, 0, 0, 0}});
    auto overlay = screen_quad(0, 0, W, H);
    struct drawn {
        std::vector<uint16_t> colour, depth;
    };
    const auto frame_with = [&](uint32_t cull, bool depth_test) {
        dev->SetRenderState(D3DRS_ZENABLE, depth_test ? D3DZB_TRUE : D3DZB_FALSE);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        dev->Clear(0, nullptr, 3, 0xFF203040, 1.0f, 0);
        dev->SetTexture(0, nullptr);
        draw(scene, 452, D3DPT_TRIANGLESTRIP, 2);
        dev->SetRenderState(D3DRS_CULLMODE, cull);
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, static_cast<uint32_t>(-1));
        dev->SetTexture(0, frame);
        draw(overlay, 452, D3DPT_TRIANGLESTRIP, 2);
        dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        return drawn{target(), gl::read_depth(*dev)};
    };
    const auto same = [&](const char* what, rgb border) {
        for (const bool depth_test : {true, false}) {
            SCOPED_TRACE(std::string(what) + (depth_test ? ", depth tested" : ", no depth test"));
            const drawn whole = frame_with(D3DCULL_CW, depth_test);
            for (int f = 0; f < 2; ++f) {
                const drawn parts = frame_with(D3DCULL_NONE, depth_test);
                EXPECT_TRUE(parts.colour == whole.colour);
                EXPECT_TRUE(parts.depth == whole.depth);
            }
            // The quad showed: the frame's grey, the scene through the window.
            EXPECT_TRUE(close_to(at(whole.colour, 20, 20), border));
            EXPECT_NE(at(whole.colour, 400, 300), at(whole.colour, 20, 20));
            // At depth 0 the quad leaves depth 0 wherever it lies, seen or not.
            EXPECT_EQ(whole.depth[300 * W + 400] == 0, depth_test);
            EXPECT_EQ(whole.depth[20 * W + 20] == 0, depth_test);
        }
    };
    same("white", quantised(128, 128, 128));
    // Tinted: the copy of its opaque parts must follow the new vertices.
    const uint32_t tint = 0x00FF8040;
    for (uint32_t corner = 0; corner < 4; ++corner)
        D3DVertexBuffer8SetData(*overlay, corner * sizeof(screen_vertex) + offsetof(screen_vertex, diffuse), 4, 0, &tint);
    same("tinted", quantised(128, 64, 32));
}

TEST_F(gl_device, a_larger_picture_at_128_is_scaled_with_the_filter_asked) {
    make_device();
    const auto stripes = [](int x, int) { return x % 2 ? 0xFFFFFFFFu : 0xFF000000u; };
    auto point =
        texture_of("p.bmp", 256, 256, stripes, SDL_PIXELFORMAT_BGR24, 128, 128, D3DFMT_R5G6B5, D3DX_FILTER_POINT);
    auto linear =
        texture_of("l.bmp", 256, 256, stripes, SDL_PIXELFORMAT_BGR24, 128, 128, D3DFMT_R5G6B5, D3DX_FILTER_LINEAR);
    for (auto& tex : {point, linear}) {
        EXPECT_EQ(tex->width(), 128u);
        EXPECT_EQ(tex->height(), 128u);
        EXPECT_EQ(tex->format(), D3DFMT_R5G6B5);
        EXPECT_EQ(tex->levels(), 1u);
    }
    // Each texture drawn texel for pixel.
    dev->Clear(0, nullptr, 3, 0xFFFF0000, 1.0f, 0);
    dev->SetTexture(0, point);
    draw(screen_quad(0, 0, 128, 128, 0, 0xFFFFFFFF), 452, D3DPT_TRIANGLESTRIP, 2);
    dev->SetTexture(0, linear);
    draw(screen_quad(200, 0, 328, 128, 0, 0xFFFFFFFF), 452, D3DPT_TRIANGLESTRIP, 2);
    const std::vector<uint16_t> t = target();
    const uint16_t flat = at(t, 0, 0);
    EXPECT_TRUE(flat == 0x0000 || flat == 0xFFFF) << flat;
    for (int y = 0; y < 128; y += 5)
        for (int x = 0; x < 128; x += 3) {
            EXPECT_EQ(at(t, x, y), flat) << x << "," << y;
            const rgb grey = split(at(t, 200 + x, y));
            EXPECT_GT(grey.g, 16) << x << "," << y;
            EXPECT_LT(grey.g, 48) << x << "," << y;
        }
    EXPECT_EQ(at(t, 128, 64), 0xF800);
}

TEST_F(gl_device, culling_follows_the_winding_on_screen_and_lighting_darkens) {
    make_device();
    // Clockwise on the screen: left top, right top, left bottom.
    auto cw = buffer_of(std::vector<screen_vertex>{{100, 100, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                                                   {200, 100, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                                                   {100, 200, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}});
    struct cull_case {
        uint32_t mode;
        bool drawn;
    };
    for (const cull_case c :
         {cull_case{D3DCULL_CCW, true}, cull_case{D3DCULL_CW, false}, cull_case{D3DCULL_NONE, true}}) {
        SCOPED_TRACE(c.mode);
        dev->Clear(0, nullptr, 3, 0, 1.0f, 0);
        dev->SetRenderState(D3DRS_CULLMODE, c.mode);
        draw(cw, 452, D3DPT_TRIANGLELIST, 1);
        EXPECT_EQ(at(target(), 120, 120), c.drawn ? 0xFFFF : 0);
    }
    // Pre-transformed depth 0..1 lands in the depth buffer as it is.
    EXPECT_NEAR(gl::read_depth(*dev)[120 * W + 120], 0.5 * 65535, 2.0);

    // With lighting left on (a new device's default) and no lights, the
    // lit vertices come out black.
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    set_camera();
    auto tri = buffer_of(std::vector<lit_vertex>{
        {-2, 0, -2, 0xFFFFFFFF, 0, 0, 0}, {2, 0, -2, 0xFFFFFFFF, 0, 0, 0}, {0, 0, 2, 0xFFFFFFFF, 0, 0, 0}});
    const D3DXVECTOR4 middle = project(0, 0, 0);
    for (uint32_t lighting : {1u, 0u}) {
        dev->Clear(0, nullptr, 3, 0xFF00FF00, 1.0f, 0);
        dev->SetRenderState(D3DRS_LIGHTING, lighting);
        draw(tri, 450, D3DPT_TRIANGLELIST, 1);
        EXPECT_EQ(at(target(), static_cast<int>(middle.x), static_cast<int>(middle.y)), lighting ? 0x0000 : 0xFFFF);
    }
}

TEST_F(gl_device, clears_rectangles_and_draws_without_a_depth_buffer) {
    make_device(true, 0);
    EXPECT_TRUE(gl::read_depth(*dev).empty());
    dev->Clear(0, nullptr, 3, 0xFF0000FF, 1.0f, 0);  // depth asked, none there: colour only
    const D3DRECT r[2] = {{10, 20, 30, 40}, {500, 500, 501, 501}};
    dev->Clear(2, r, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    std::vector<uint16_t> t = target();
    EXPECT_EQ(at(t, 10, 20), 0xFFFF);
    EXPECT_EQ(at(t, 29, 39), 0xFFFF);
    EXPECT_EQ(at(t, 30, 39), 0x001F);
    EXPECT_EQ(at(t, 29, 40), 0x001F);
    EXPECT_EQ(at(t, 500, 500), 0xFFFF);
    EXPECT_EQ(at(t, 501, 500), 0x001F);
    // Later draws win without depth.
    auto front = screen_quad(0, 0, 50, 50, 0.1f, 0xFFFF0000);
    auto back = screen_quad(0, 0, 50, 50, 0.9f, 0xFF00FF00);
    draw(front, 452, D3DPT_TRIANGLESTRIP, 2);
    draw(back, 452, D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(at(target(), 5, 5), 0x07E0);
}

// Shows the window and waits until the display has exposed it.

}  // namespace

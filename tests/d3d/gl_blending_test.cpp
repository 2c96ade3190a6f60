// The OpenGL device's screen quads and states, read back from its target:
// blending by texture alpha, the colour key and the keyed overlay, scaled
// pictures, culling and lighting, drawing without a depth buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graphics/geometry_data.hpp"
#include "d3d/gl_fixture.hpp"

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
    auto quad = screen_quad(0, 0, W, H);
    // Before blending is turned on the texels are drawn as they are.
    background(0xFFFF0000);
    dev->SetTexture(0, tex);
    draw(quad, 452, D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(at(target(), 600, 700), 0x001F);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        background(0xFFFF0000);  // the scene: red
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

// The framing picture over the whole target is drawn in parts, skipped or
// unblended where its texels allow. The same quad as a list of the strip's
// two triangles is drawn whole, and both must leave the same colour and
// depth, frame after frame and after the quad's colours change; once its
// vertices no longer make the overlay quad, it is drawn whole.
TEST_F(gl_device, the_keyed_overlay_leaves_what_drawing_it_whole_leaves) {
    // Opaque grey with a transparent window, a half-transparent band and a
    // single transparent texel, at the target's own size.
    const auto frame_texels = [](int x, int y) {
        if (x >= 100 && x < 700 && y >= 40 && y < 600) return 0x00000000u;
        if (y >= 700 && y < 720) return 0x80FFFF00u;
        if (x == 900 && y == 300) return 0x00FFFFFFu;
        return 0xFF808080u;
    };
    const screen_vertex scene_corners[4] = {{0, 0, 0.2f, 1, 0xFFFF0000, 0, 0, 0},
                                            {0, H, 0.9f, 1, 0xFF00FF00, 0, 0, 0},
                                            {W, 0, 0.4f, 1, 0xFF0000FF, 0, 0, 0},
                                            {W, H, 0.6f, 1, 0xFFFFFFFF, 0, 0, 0}};
    for (const uint32_t depth : {uint32_t{D3DFMT_D16}, 0u}) {
        SCOPED_TRACE(depth ? "depth tested" : "no depth buffer");
        make_device(true, depth);
        auto frame = texture_of("frame.bmp", W, H, frame_texels, SDL_PIXELFORMAT_ARGB8888, D3DX_DEFAULT, D3DX_DEFAULT,
                                D3DFMT_UNKNOWN);
        // The scene beneath: colours and depths that vary over the screen.
        auto scene = buffer_of(std::vector<screen_vertex>(scene_corners, scene_corners + 4));
        // The overlay quad as the game makes it, and the buffer it is drawn from.
        std::vector<screen_vertex> quad{{0, 0, 0, 1, 0x00FFFFFF, 0, 0, 0},
                                        {0, H, 0, 1, 0x00FFFFFF, 0, 0, 1},
                                        {W, 0, 0, 1, 0x00FFFFFF, 0, 1, 0},
                                        {W, H, 0, 1, 0x00FFFFFF, 0, 1, 1}};
        auto overlay = buffer_of(quad);
        const auto upload = [&] {
            D3DVertexBuffer8SetData(*overlay, 0, static_cast<uint32_t>(quad.size() * sizeof quad[0]), 0, quad.data());
        };
        struct drawn {
            std::vector<uint16_t> colour;
            std::optional<std::vector<uint16_t>> depth;
        };
        // One frame: the scene, then the overlay as the game draws it (a
        // strip) or as the list of the strip's triangles.
        const auto frame_with = [&](bool as_list) {
            dev->Clear(0, nullptr, 3, 0, 1.0f, 0);
            dev->SetTexture(0, nullptr);
            draw(scene, 452, D3DPT_TRIANGLESTRIP, 2);
            dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            dev->SetRenderState(D3DRS_ALPHABLENDENABLE, static_cast<uint32_t>(-1));
            dev->SetTexture(0, frame);
            if (as_list) {
                draw(buffer_of(std::vector<screen_vertex>{quad[0], quad[1], quad[2], quad[2], quad[1], quad[3]}), 452,
                     D3DPT_TRIANGLELIST, 2);
            } else {
                draw(overlay, 452, D3DPT_TRIANGLESTRIP, 2);
            }
            return drawn{target(), depth ? readable_depth() : std::vector<uint16_t>{}};
        };
        const auto same = [&](const char* what, rgb border) {
            SCOPED_TRACE(what);
            const uint64_t before = gl::keyed_overlay_draws(*dev);
            const drawn whole = frame_with(true);
            for (int f = 0; f < 2; ++f) {
                const drawn parts = frame_with(false);
                EXPECT_TRUE(parts.colour == whole.colour);
                EXPECT_TRUE(parts.depth == whole.depth);
            }
            EXPECT_EQ(gl::keyed_overlay_draws(*dev), before + 2);
            // The quad showed: the frame's grey, the scene through the window.
            EXPECT_TRUE(close_to(at(whole.colour, 20, 20), border));
            EXPECT_NE(at(whole.colour, 400, 300), at(whole.colour, 20, 20));
            // At depth 0 the quad leaves depth 0 wherever it lies, seen or not.
            if (depth && whole.depth) {
                EXPECT_EQ((*whole.depth)[300 * W + 400], 0);
                EXPECT_EQ((*whole.depth)[20 * W + 20], 0);
            }
        };
        same("white", quantised(128, 128, 128));
        // Tinted: the parts follow the quad's new colours.
        for (screen_vertex& v : quad) v.diffuse = 0x00FF8040;
        upload();
        same("tinted", quantised(128, 64, 32));
        // Moved off the target's corner: no longer the overlay quad.
        quad[0].sx = 8;
        upload();
        const uint64_t before = gl::keyed_overlay_draws(*dev);
        frame_with(false);
        EXPECT_EQ(gl::keyed_overlay_draws(*dev), before);
    }
}

// The game's own overlay (its buffer of 192 bytes filled with the quad,
// its framing picture loaded as it loads it, its states) goes the fast way.
TEST_F(gl_device, the_games_overlay_is_drawn_by_the_keyed_overlay) {
    make_device();
    geometry_data::reset_module_state();
    geometry_data::build_overlay();
    // Room for six records, the five of the quad's array at its start.
    std::vector<uint8_t> bytes(geometry_data::overlay_buffer_bytes, 0);
    std::memcpy(bytes.data(), &geometry_data::overlay_vertices[0], 5 * sizeof(geometry_data::screen_vertex));
    geometry_data::reset_module_state();
    auto overlay = dev->CreateVertexBuffer(geometry_data::overlay_buffer_bytes, 0, 452, D3DPOOL_DEFAULT);
    D3DVertexBuffer8SetData(*overlay, 0, geometry_data::overlay_buffer_bytes, 0, bytes.data());
    const std::string frame_file = (std::filesystem::path(ZARVO_DATA_DIR) / "textures" / "frame.bmp").string();
    auto frame = d3dx->CreateTextureFromFileEx(*dev, frame_file, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_POINT, D3DX_FILTER_POINT,
                                               0x000000FF, nullptr, nullptr);
    dev->Clear(0, nullptr, 3, 0, 1.0f, 0);
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 0xFFFFFFFFu);
    dev->SetTexture(0, frame);
    draw(overlay, 452, D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(gl::keyed_overlay_draws(*dev), 1u);
}

TEST_F(gl_device, a_larger_picture_at_128_is_scaled_with_the_filter_asked) {
    make_device();
    const auto stripes = [](int x, int) { return x % 2 ? 0xFFFFFFFFu : 0xFF000000u; };
    auto point =
        texture_of("p.bmp", 256, 256, stripes, SDL_PIXELFORMAT_BGR24, 128, 128, D3DFMT_R5G6B5, D3DX_FILTER_POINT);
    auto linear =
        texture_of("l.bmp", 256, 256, stripes, SDL_PIXELFORMAT_BGR24, 128, 128, D3DFMT_R5G6B5, D3DX_FILTER_LINEAR);
    // Each texture drawn texel for pixel.
    background(0xFFFF0000);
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

TEST_F(gl_device, a_new_device_culls_counter_clockwise_faces_and_lighting_darkens) {
    make_device(true, D3DFMT_D16, false);
    // Clockwise on the screen (left top, right top, left bottom) and the
    // same the other way round.
    auto cw = buffer_of(std::vector<screen_vertex>{{100, 100, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                                                   {200, 100, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                                                   {100, 200, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}});
    auto ccw = buffer_of(std::vector<screen_vertex>{{300, 100, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                                                    {300, 200, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                                                    {400, 100, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}});
    for (const bool culling : {true, false}) {
        SCOPED_TRACE(culling ? "culling counter-clockwise faces" : "culling off");
        if (!culling) dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        dev->Clear(0, nullptr, 3, 0, 1.0f, 0);
        draw(cw, 452, D3DPT_TRIANGLELIST, 1);
        draw(ccw, 452, D3DPT_TRIANGLELIST, 1);
        const std::vector<uint16_t> t = target();
        EXPECT_EQ(at(t, 120, 120), 0xFFFF);
        EXPECT_EQ(at(t, 320, 120), culling ? 0 : 0xFFFF);
    }
    // Pre-transformed depth 0..1 lands in the depth buffer as it is.
    if (const auto depth = readable_depth()) {
        EXPECT_NEAR((*depth)[120 * W + 120], 0.5 * 65535, 2.0);
    }

    // With lighting left on (a new device's default) and no lights, the
    // lit vertices come out black.
    set_camera();
    auto tri = buffer_of(std::vector<lit_vertex>{
        {-2, 0, -2, 0xFFFFFFFF, 0, 0, 0}, {2, 0, -2, 0xFFFFFFFF, 0, 0, 0}, {0, 0, 2, 0xFFFFFFFF, 0, 0, 0}});
    const test_support::clip_point middle = project(0, 0, 0);
    for (const bool lighting : {true, false}) {
        background(0xFF00FF00);
        if (!lighting) dev->SetRenderState(D3DRS_LIGHTING, 0);
        draw(tri, 450, D3DPT_TRIANGLELIST, 1);
        EXPECT_EQ(at(target(), static_cast<int>(middle.x), static_cast<int>(middle.y)), lighting ? 0x0000 : 0xFFFF);
    }
}

TEST_F(gl_device, draws_without_a_depth_buffer) {
    make_device(true, 0);
    EXPECT_TRUE(gl::read_depth(*dev).empty());
    background(0xFF0000FF);  // depth cleared too, none there: colour only
    EXPECT_EQ(at(target(), 10, 20), 0x001F);
    // Later draws win without depth.
    auto front = screen_quad(0, 0, 50, 50, 0.1f, 0xFFFF0000);
    auto back = screen_quad(0, 0, 50, 50, 0.9f, 0xFF00FF00);
    draw(front, 452, D3DPT_TRIANGLESTRIP, 2);
    draw(back, 452, D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(at(target(), 5, 5), 0x07E0);
}

}  // namespace

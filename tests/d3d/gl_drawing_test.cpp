// The OpenGL device's drawing, read back from its target: the formats it
// answers, where the projection puts a triangle and its 5-6-5 colour,
// vertex colours and wrapping texture coordinates, depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "d3d/gl_fixture.hpp"

namespace {

using namespace d3d;
using namespace gl_test;

TEST_F(gl_device, answers_the_formats_it_provides_and_covers_the_screen) {
    EXPECT_EQ(d3d8->CheckDeviceFormat(0, 1, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16),
              D3D_OK);
    EXPECT_EQ(d3d8->CheckDeviceFormat(0, 1, D3DFMT_A8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d8->CheckDeviceFormat(0, 1, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, 77),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d8->CheckDeviceFormat(0, 1, D3DFMT_R5G6B5, 0, D3DRTYPE_SURFACE, D3DFMT_D16), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d8->CheckDeviceFormat(1, 1, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16),
              D3DERR_INVALIDCALL);

    make_device(false);
    ASSERT_EQ(host->covers.size(), 1u);
    EXPECT_EQ(host->covers[0].width, 1024);
    EXPECT_EQ(host->covers[0].height, 768);
    const std::string seen = gl::describe(*dev);
    std::cout << "OpenGL here: " << seen << std::endl;
    RecordProperty("renderer", seen);
    background(0xFF00FF00);
    dev->Present(nullptr, nullptr, 0, nullptr);
    const std::vector<uint16_t> t = target();
    EXPECT_EQ(t.size(), size_t{W} * H);
    EXPECT_EQ(at(t, 0, 0), 0x07E0);
    EXPECT_EQ(at(t, W - 1, H - 1), 0x07E0);
}

TEST_F(gl_device, a_textured_triangle_lands_where_the_projection_puts_it_quantised_to_565) {
    make_device();
    set_camera();
    // One flat-coloured triangle in the x-z plane, facing the eye, and a
    // texture of one colour: the colour is their product.
    const uint32_t colour = 0xFFFF8040;  // 255, 128, 64
    auto vb = buffer_of(std::vector<lit_vertex>{
        {-2, 0, -1, colour, 0, 0, 0}, {3, 0, -1.5f, colour, 0, -1, 0}, {0.5f, 0, 2.5f, colour, 0, 0, -1}});
    auto tex = texture_of("t.bmp", 4, 4, [](int, int) { return 0xFF84FFFFu; });  // 565: 16, 63, 31
    dev->Clear(0, nullptr, 3, 0, 1.0f, 0);
    dev->BeginScene();
    dev->SetTexture(0, tex);
    draw(vb, 450, D3DPT_TRIANGLELIST, 1);
    dev->EndScene();
    const std::vector<uint16_t> t = target();

    const test_support::clip_point a = project(-2, 0, -1), b = project(3, 0, -1.5f), c = project(0.5f, 0, 2.5f);
    const rgb want = quantised(16.0 / 31 * 255, 128, 64);
    const int cx = static_cast<int>((a.x + b.x + c.x) / 3), cy = static_cast<int>((a.y + b.y + c.y) / 3);
    EXPECT_TRUE(close_to(at(t, cx, cy), want));
    // Lit pixels fill the projected triangle's bounding box, to the pixel.
    int min_x = W, max_x = -1, min_y = H, max_y = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (at(t, x, y) != 0) {
                EXPECT_TRUE(close_to(at(t, x, y), want)) << x << "," << y;
                min_x = std::min(min_x, x), max_x = std::max(max_x, x);
                min_y = std::min(min_y, y), max_y = std::max(max_y, y);
            }
    EXPECT_NEAR(min_x, std::min({a.x, b.x, c.x}), 1.0);
    EXPECT_NEAR(max_x + 1, std::max({a.x, b.x, c.x}), 1.0);
    EXPECT_NEAR(min_y, std::min({a.y, b.y, c.y}), 1.0);
    EXPECT_NEAR(max_y + 1, std::max({a.y, b.y, c.y}), 1.0);
    // +z is up on the screen; the left-handed look-at from -y towards +y
    // has its x axis along up x forward = -x, so world +x is on the left.
    EXPECT_LT(c.y, a.y);
    EXPECT_LT(b.x, a.x);
}

TEST_F(gl_device, vertex_colours_interpolate_and_texture_coordinates_wrap_with_point_sampling) {
    make_device();
    set_camera();
    // Vertex colours: near each corner its own colour dominates.
    auto tri = buffer_of(std::vector<lit_vertex>{
        {-3, 0, -2, 0xFFFF0000, 0, 0, 0}, {3, 0, -2, 0xFF00FF00, 0, 0, 0}, {0, 0, 2.5f, 0xFF0000FF, 0, 0, 0}});
    dev->Clear(0, nullptr, 3, 0, 1.0f, 0);
    draw(tri, 450, D3DPT_TRIANGLELIST, 1);  // no texture: the vertex colour alone
    std::vector<uint16_t> t = target();
    const test_support::clip_point corners[3] = {project(-3, 0, -2), project(3, 0, -2), project(0, 0, 2.5f)};
    const test_support::clip_point centre{(corners[0].x + corners[1].x + corners[2].x) / 3,
                             (corners[0].y + corners[1].y + corners[2].y) / 3, 0, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int x = static_cast<int>(corners[i].x + (centre.x - corners[i].x) * 0.1f);
        const int y = static_cast<int>(corners[i].y + (centre.y - corners[i].y) * 0.1f);
        const rgb v = split(at(t, x, y));
        const int own[3] = {v.r * 2, v.g, v.b * 2};  // on a 0..63 scale
        EXPECT_GT(own[i], 48);
        EXPECT_LT(own[(i + 1) % 3], 16);
        EXPECT_LT(own[(i + 2) % 3], 16);
    }

    // A 2x2 texture drawn with coordinates running 0 to -1, as the game's
    // do: wrapping shows the whole picture, mirrored; point sampling keeps
    // each quarter one flat texel.
    auto tex = texture_of(
        "q.bmp", 2, 2,
        [](int x, int y) {
            static const uint32_t c[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFFFF}};
            return c[y][x];
        },
        SDL_PIXELFORMAT_BGR24, D3DX_DEFAULT, D3DX_DEFAULT);
    dev->Clear(0, nullptr, 3, 0, 1.0f, 0);
    dev->SetTexture(0, tex);
    draw(screen_quad(100, 100, 300, 300, 0, 0xFFFFFFFF, -1, -1), 452, D3DPT_TRIANGLESTRIP, 2);
    t = target();
    EXPECT_EQ(at(t, 101, 101), 0xFFFF);  // u, v just below 0 wrap to the far texel
    EXPECT_EQ(at(t, 298, 101), 0x001F);
    EXPECT_EQ(at(t, 101, 298), 0x07E0);
    EXPECT_EQ(at(t, 298, 298), 0xF800);
    EXPECT_EQ(at(t, 198, 150), 0xFFFF);  // no blending at the texel border
    EXPECT_EQ(at(t, 201, 150), 0x001F);
    EXPECT_EQ(at(t, 99, 150), 0);
    EXPECT_EQ(at(t, 300, 150), 0);
}

TEST_F(gl_device, nearer_hides_farther_in_either_order_and_an_equal_pass_replaces) {
    make_device();
    set_camera();
    auto white = texture_of("w.bmp", 2, 2, [](int, int) { return 0xFFFFFFFFu; });
    auto near_tri = buffer_of(std::vector<lit_vertex>{
        {-2, -1, -2, 0xFFFF0000, 0, 0, 0}, {2, -1, -2, 0xFFFF0000, 0, 0, 0}, {0, -1, 2, 0xFFFF0000, 0, 0, 0}});
    auto far_tri = buffer_of(std::vector<lit_vertex>{
        {-3, 2, -3, 0xFF0000FF, 0, 0, 0}, {3, 2, -3, 0xFF0000FF, 0, 0, 0}, {0, 2, 3, 0xFF0000FF, 0, 0, 0}});
    const test_support::clip_point middle = project(0, -1, 0);
    for (bool near_first : {true, false}) {
        SCOPED_TRACE(near_first ? "near first" : "far first");
        dev->Clear(0, nullptr, 3, 0, 1.0f, 0);
        dev->SetTexture(0, white);
        draw(near_first ? near_tri : far_tri, 450, D3DPT_TRIANGLELIST, 1);
        draw(near_first ? far_tri : near_tri, 450, D3DPT_TRIANGLELIST, 1);
        const std::vector<uint16_t> t = target();
        EXPECT_EQ(at(t, static_cast<int>(middle.x), static_cast<int>(middle.y)), 0xF800);
        const test_support::clip_point far_only = project(2.5f, 2, -2.9f);  // where only the far one lies
        EXPECT_EQ(at(t, static_cast<int>(far_only.x), static_cast<int>(far_only.y) - 1), 0x001F);
    }
    // The same triangle again at the same depth with another texture: the
    // second pass shows, as the highlighted slice does.
    auto green = texture_of("g.bmp", 2, 2, [](int, int) { return 0xFF00FF00u; });
    dev->SetTexture(0, green);
    draw(near_tri, 450, D3DPT_TRIANGLELIST, 1);
    const std::vector<uint16_t> t = target();
    EXPECT_EQ(at(t, static_cast<int>(middle.x), static_cast<int>(middle.y)), 0x0000);  // red x green
    dev->SetTexture(0, white);
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    std::vector<lit_vertex> yellow{
        {-2, -1, -2, 0xFFFFFF00, 0, 0, 0}, {2, -1, -2, 0xFFFFFF00, 0, 0, 0}, {0, -1, 2, 0xFFFFFF00, 0, 0, 0}};
    draw(buffer_of(yellow), 450, D3DPT_TRIANGLELIST, 1);
    EXPECT_EQ(at(target(), static_cast<int>(middle.x), static_cast<int>(middle.y)), 0xFFE0);

    // Depth runs 0..1 as the projection gives it.
    const std::optional<std::vector<uint16_t>> depth = readable_depth();
    if (!depth) return;
    ASSERT_EQ(depth->size(), size_t{W} * H);
    const int x = static_cast<int>(middle.x), y = static_cast<int>(middle.y);
    EXPECT_NEAR((*depth)[static_cast<size_t>(y) * W + x], project(0, -1, 0).z * 65535.0, 40.0);
    EXPECT_EQ((*depth)[0], 65535);
}

}  // namespace

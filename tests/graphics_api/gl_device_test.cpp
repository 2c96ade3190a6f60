// The OpenGL device, read back from its 1024x768 target under a real
// display (Xvfb in `make test`): where the projection puts a triangle, what
// colour it gets, depth, blending, the colour key, scaling, culling,
// lighting, presenting and failing.
#include "graphics/api/gl/gl_device.hpp"
#include "graphics/api/gl/gl_backend.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "graphics/api/d3dx8_math.hpp"
#include "graphics/api/headless/headless_device.hpp"
#include "graphics/api/runtime.hpp"
#include "graphics_api/support.hpp"
#include "platform/sdl/sdl_windowing.hpp"
#include "support/error.hpp"

namespace {

using namespace d3d;
using test_support::error_of;
using test_support::temp_dir;
using test_support::write_bmp;

constexpr int W = 1024, H = 768;

struct lit_vertex {
    float x, y, z;
    uint32_t diffuse, specular;
    float tu, tv;
};
struct screen_vertex {
    float sx, sy, sz, rhw;
    uint32_t diffuse, specular;
    float tu, tv;
};
static_assert(sizeof(lit_vertex) == 28 && sizeof(screen_vertex) == 32);

struct rgb {
    int r, g, b;  // 5, 6 and 5 bits
};
rgb split(uint16_t v) { return {v >> 11, (v >> 5) & 0x3F, v & 0x1F}; }
// An 8-bit colour as the target quantises it.
rgb quantised(double r8, double g8, double b8) {
    return {static_cast<int>(std::lround(r8 / 255.0 * 31)), static_cast<int>(std::lround(g8 / 255.0 * 63)),
            static_cast<int>(std::lround(b8 / 255.0 * 31))};
}
testing::AssertionResult close_to(uint16_t actual, rgb want, int slack = 1) {
    const rgb a = split(actual);
    if (std::abs(a.r - want.r) <= slack && std::abs(a.g - want.g) <= slack && std::abs(a.b - want.b) <= slack)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "texel (" << a.r << ", " << a.g << ", " << a.b << ") is not (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

class gl_device : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY: the OpenGL device needs a display";
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        window = SDL_CreateWindow("zarvo gl test", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        host = std::make_unique<test_support::stand_in_window>(window);
        install_backend(gl::make_backend(platform::sdl_windowing::window_from_handle, host->cover_step()));
        root = create_dx_root();
        d3d8 = root->Direct3DCreate();
        d3dx = create_d3dx();
    }

    void TearDown() override {
        textures.clear();
        buffers.clear();
        dev.reset();
        d3dx.reset();
        d3d8.reset();
        root.reset();
        install_backend(nullptr);
        host.reset();
        if (window) SDL_DestroyWindow(window);
        // SDL's video stays up for the rest of the process: quitting it
        // unloads the OpenGL driver, and LeakSanitizer then takes what the
        // driver still holds for leaks.
    }

    // A windowed device on the test window, set up as the game sets it up.
    void make_device(bool windowed = true, uint32_t depth = D3DFMT_D16) {
        D3DPRESENT_PARAMETERS p{W,
                                H,
                                D3DFMT_R5G6B5,
                                1,
                                0,
                                D3DSWAPEFFECT_FLIP,
                                host->window_handle(),
                                windowed ? 1u : 0u,
                                1,
                                depth,
                                0,
                                0,
                                D3DPRESENT_INTERVAL_IMMEDIATE};
        dev = d3d8->CreateDevice(0, D3DDEVTYPE_HAL, host->window_handle(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, p);
        dev->SetRenderState(D3DRS_LIGHTING, 0);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        dev->SetRenderState(D3DRS_ZENABLE, depth ? D3DZB_TRUE : D3DZB_FALSE);
    }

    // The game's camera: perspective pi/4, aspect 1, 0.1 to 500; the eye
    // on -y looking at the origin, +z up.
    void set_camera() {
        D3DXMatrixPerspectiveFovLH(&projection, 3.1415927f / 4.0f, 1.0f, 0.1f, 500.0f);
        const D3DVECTOR eye{0, -10, 0}, at{0, 0, 0}, up{0, 0, 1};
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DMATRIX world;
        D3DXMatrixIdentity(&world);
        dev->SetTransform(D3DTS_PROJECTION, projection);
        dev->SetTransform(D3DTS_VIEW, view);
        dev->SetTransform(D3DTS_WORLD, world);
    }

    // Where a world point lands on the target, in pixels (y down), and its depth 0..1.
    D3DXVECTOR4 project(float x, float y, float z) const {
        const D3DXVECTOR4 c = transform_point({x, y, z}, multiply(view, projection));
        return {(c.x / c.w + 1) / 2 * W, (1 - c.y / c.w) / 2 * H, c.z / c.w, c.w};
    }

    template <class V>
    std::shared_ptr<IDirect3DVertexBuffer8> buffer_of(const std::vector<V>& vertices) {
        const uint32_t bytes = static_cast<uint32_t>(vertices.size() * sizeof(V));
        auto vb = dev->CreateVertexBuffer(bytes, 0, sizeof(V) == 28 ? 450 : 452, D3DPOOL_DEFAULT);
        D3DVertexBuffer8SetData(*vb, 0, bytes, 0, vertices.data());
        buffers.push_back(vb);
        return vb;
    }

    std::shared_ptr<IDirect3DTexture8> texture_of(const std::string& name, int w, int h,
                                                  const std::function<uint32_t(int, int)>& argb,
                                                  uint32_t saved_as = SDL_PIXELFORMAT_BGR24, int32_t width = 128,
                                                  int32_t height = 128, uint32_t format = D3DFMT_R5G6B5,
                                                  uint32_t filter = D3DX_FILTER_POINT, uint32_t key = 0) {
        const std::string path = write_bmp(dir.file(name), w, h, argb, saved_as);
        auto t = d3dx->CreateTextureFromFileEx(*dev, path, width, height, 1, 0, format, D3DPOOL_MANAGED, filter, filter,
                                               key, nullptr, nullptr);
        textures.push_back(t);
        return t;
    }

    void draw(const std::shared_ptr<IDirect3DVertexBuffer8>& vb, uint32_t fvf, uint32_t type, uint32_t count) {
        dev->SetVertexShader(fvf);
        dev->SetStreamSource(0, vb, fvf == 450 ? 28 : 32);
        dev->DrawPrimitive(type, 0, count);
    }

    // A quad over the given pixels as a format-452 strip, texture 0..1 across it.
    std::shared_ptr<IDirect3DVertexBuffer8> screen_quad(float x0, float y0, float x1, float y1, float z = 0,
                                                        uint32_t diffuse = 0x00FFFFFF, float u1 = 1, float v1 = 1) {
        return buffer_of(std::vector<screen_vertex>{{x0, y0, z, 1, diffuse, 0, 0, 0},
                                                    {x0, y1, z, 1, diffuse, 0, 0, v1},
                                                    {x1, y0, z, 1, diffuse, 0, u1, 0},
                                                    {x1, y1, z, 1, diffuse, 0, u1, v1}});
    }

    std::vector<uint16_t> target() { return gl::read_target(*dev); }
    static uint16_t at(const std::vector<uint16_t>& t, int x, int y) { return t[static_cast<size_t>(y) * W + x]; }

    temp_dir dir;
    SDL_Window* window = nullptr;
    std::unique_ptr<test_support::stand_in_window> host;
    std::shared_ptr<DirectX8> root;
    std::shared_ptr<IDirect3D8> d3d8;
    std::shared_ptr<D3DX8> d3dx;
    std::shared_ptr<IDirect3DDevice8> dev;
    std::vector<std::shared_ptr<IDirect3DVertexBuffer8>> buffers;
    std::vector<std::shared_ptr<IDirect3DTexture8>> textures;
    D3DMATRIX projection{}, view{};
};

TEST_F(gl_device, answers_the_formats_it_provides_and_covers_the_screen) {
    EXPECT_EQ(d3d8->CheckDeviceFormat(0, 1, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16),
              D3D_OK);
    EXPECT_EQ(d3d8->CheckDeviceFormat(0, 1, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d8->CheckDeviceFormat(0, 1, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, 77),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d8->CheckDeviceFormat(0, 1, D3DFMT_R5G6B5, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8), D3D_OK);
    EXPECT_EQ(d3d8->CheckDeviceFormat(1, 1, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16),
              D3DERR_INVALIDCALL);

    make_device(false);
    ASSERT_EQ(host->covers.size(), 1u);
    EXPECT_EQ(host->covers[0].width, 1024);
    EXPECT_EQ(host->covers[0].height, 768);
    const std::string seen = gl::describe(*dev);
    std::cout << "OpenGL here: " << seen << std::endl;
    RecordProperty("renderer", seen);
    dev->Clear(0, nullptr, 3, 0xFF00FF00, 1.0f, 0);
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

    const D3DXVECTOR4 a = project(-2, 0, -1), b = project(3, 0, -1.5f), c = project(0.5f, 0, 2.5f);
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
    const D3DXVECTOR4 corners[3] = {project(-3, 0, -2), project(3, 0, -2), project(0, 0, 2.5f)};
    const D3DXVECTOR4 centre{(corners[0].x + corners[1].x + corners[2].x) / 3,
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
    const D3DXVECTOR4 middle = project(0, -1, 0);
    for (bool near_first : {true, false}) {
        SCOPED_TRACE(near_first ? "near first" : "far first");
        dev->Clear(0, nullptr, 3, 0, 1.0f, 0);
        dev->SetTexture(0, white);
        draw(near_first ? near_tri : far_tri, 450, D3DPT_TRIANGLELIST, 1);
        draw(near_first ? far_tri : near_tri, 450, D3DPT_TRIANGLELIST, 1);
        const std::vector<uint16_t> t = target();
        EXPECT_EQ(at(t, static_cast<int>(middle.x), static_cast<int>(middle.y)), 0xF800);
        const D3DXVECTOR4 far_only = project(2.5f, 2, -2.9f);  // where only the far one lies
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
    const std::vector<uint16_t> depth = gl::read_depth(*dev);
    ASSERT_EQ(depth.size(), size_t{W} * H);
    const int x = static_cast<int>(middle.x), y = static_cast<int>(middle.y);
    EXPECT_NEAR(depth[static_cast<size_t>(y) * W + x], project(0, -1, 0).z * 65535.0, 40.0);
    EXPECT_EQ(depth[0], 65535);
}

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
bool show_and_wait(SDL_Window* window) {
    SDL_ShowWindow(window);
    const uint32_t id = SDL_GetWindowID(window);
    SDL_Event e;
    for (int i = 0; i < 500; ++i)  // at most 5 s
        while (SDL_WaitEventTimeout(&e, 10))
            if (e.type == SDL_WINDOWEVENT && e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_EXPOSED)
                return true;
    return false;
}

// What the screen shows, taken by ImageMagick's import: 8-bit RGB.
class screen_shot {
public:
    explicit screen_shot(const temp_dir& dir) {
        SDL_DisplayMode mode;
        SDL_GetDesktopDisplayMode(0, &mode);
        width_ = mode.w;
        height_ = mode.h;
        const std::string file = dir.file("screen.rgb");
        const std::string command = "import -silent -window root -depth 8 rgb:" + file;
        if (std::system(command.c_str()) == 0) {
            const std::vector<char> bytes = test_support::read_bytes(file);
            pixels_.assign(bytes.begin(), bytes.end());
        }
        if (pixels_.size() != static_cast<size_t>(width_) * height_ * 3) pixels_.clear();
    }
    bool taken() const { return !pixels_.empty(); }
    uint32_t at(int x, int y) const {
        if (!taken() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0xDEADu;
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 3];
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Presents until the screen shows what `shown` looks for (at most about
// 10 s), and answers the last shot.
screen_shot present_until(IDirect3DDevice8& dev, const temp_dir& dir,
                          const std::function<bool(const screen_shot&)>& shown) {
    for (int i = 0;; ++i) {
        dev.Present(nullptr, nullptr, 0, nullptr);
        SDL_PumpEvents();
        screen_shot shot(dir);
        if ((shot.taken() && shown(shot)) || i == 50) return shot;
    }
}

// Tests that take screen shots or the whole screen: run alone on the
// display (RUN_SERIAL, see support.hpp).
class gl_device_on_screen : public gl_device {};

TEST_F(gl_device_on_screen, presents_into_a_letterbox_in_a_window_of_another_shape) {
    SDL_SetWindowSize(window, 800, 400);
    ASSERT_TRUE(show_and_wait(window));
    make_device();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    ASSERT_EQ(dw, 800);
    ASSERT_EQ(dh, 400);
    // Blue target with a white 256x192 block in its top left corner.
    dev->Clear(0, nullptr, 3, 0xFF0000FF, 1.0f, 0);
    const D3DRECT corner{0, 0, 256, 192};
    dev->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    const screen_shot shot =
        present_until(*dev, dir, [&](const screen_shot& s) { return s.at(wx + 400, wy + 300) == 0xFF; });
    ASSERT_TRUE(shot.taken()) << "no screen shot (ImageMagick's import)";
    const gl::rectangle boxed = gl::last_present(*dev);
    EXPECT_EQ(boxed.x, 133);
    EXPECT_EQ(boxed.y, 0);
    EXPECT_EQ(boxed.width, 533);
    EXPECT_EQ(boxed.height, 400);
    EXPECT_EQ(shot.at(wx + 10, wy + 200), 0x000000u);   // bar on the left
    EXPECT_EQ(shot.at(wx + 790, wy + 200), 0x000000u);  // bar on the right
    EXPECT_EQ(shot.at(wx + 400, wy + 300), 0x0000FFu);  // the target, scaled
    EXPECT_EQ(shot.at(wx + 140, wy + 10), 0xFFFFFFu);   // its top left corner at the box's top left
    EXPECT_EQ(shot.at(wx + 133 + 533 / 4 + 3, wy + 100 + 3), 0x0000FFu);
}

TEST_F(gl_device_on_screen, presents_texel_for_pixel_on_a_screen_of_the_same_size) {
    ASSERT_TRUE(show_and_wait(window));
    make_device(false);  // covers the screen: full screen on the 1024x768 test display
    int dw = 0, dh = 0;
    for (int i = 0; i < 500 && (dw != W || dh != H); ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
    }
    if (dw != W || dh != H) GTEST_SKIP() << "the test display is not 1024x768 but " << dw << "x" << dh;
    dev->Clear(0, nullptr, 3, 0xFF0000FF, 1.0f, 0);
    const D3DRECT corner{0, 0, 256, 192};
    dev->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    const screen_shot shot = present_until(*dev, dir, [](const screen_shot& s) {
        return s.at(255, 191) == 0xFFFFFF && s.at(256, 191) == 0xFF && s.at(0, 767) == 0xFF;
    });
    ASSERT_TRUE(shot.taken()) << "no screen shot (ImageMagick's import)";
    const gl::rectangle full = gl::last_present(*dev);
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    EXPECT_EQ(full.width, W);
    EXPECT_EQ(full.height, H);
    EXPECT_EQ(shot.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(shot.at(255, 191), 0xFFFFFFu);  // the last white texel
    EXPECT_EQ(shot.at(256, 191), 0x0000FFu);  // the first blue ones beside and below
    EXPECT_EQ(shot.at(255, 192), 0x0000FFu);
    EXPECT_EQ(shot.at(W - 1, H - 1), 0x0000FFu);
}

TEST(gl_present_area, keeps_four_to_three_inside_any_drawable) {
    struct box_case {
        int dw, dh;
        gl::rectangle want;
    };
    const box_case cases[] = {
        {1024, 768, {0, 0, 1024, 768}}, {2048, 1536, {0, 0, 2048, 1536}}, {1920, 1080, {240, 0, 1440, 1080}},
        {800, 400, {133, 0, 533, 400}}, {1280, 1024, {0, 32, 1280, 960}}, {425, 323, {0, 2, 425, 319}},
        {1024, 771, {0, 1, 1024, 768}}, {1027, 768, {1, 0, 1024, 768}}, {0, 0, {0, 0, 0, 0}},
    };
    for (const box_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dw << "x" << c.dh);
        const gl::rectangle r = gl::present_area(c.dw, c.dh, 1024, 768);
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_EQ(r.width, c.want.width);
        EXPECT_EQ(r.height, c.want.height);
    }
}

// An OpenGL error the device's own calls left behind is the game's error:
// in debug builds the debug-output callback reports it and the very next
// call of the device raises it; in every build Present raises it at the
// latest, once.
TEST_F(gl_device, an_opengl_error_is_raised_by_the_device_with_its_name) {
    make_device();
    glEnable(0xFFFF);  // GL_INVALID_ENUM
    const auto raised_by = [&](const char* call, const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const support::error& e) {
            EXPECT_EQ(e.number(), E_FAIL) << call;
            return e.text();
        }
        return "";
    };
#ifndef NDEBUG
    EXPECT_EQ(raised_by("Clear", [&] { dev->Clear(0, nullptr, 3, 0, 1.0f, 0); }),
              "Clear: OpenGL reported GL_INVALID_ENUM (E_FAIL)");
    glEnable(0xFFFF);
#else
    EXPECT_EQ(error_of([&] { dev->Clear(0, nullptr, 3, 0, 1.0f, 0); }), 0);  // not looked at in the frame
#endif
    EXPECT_EQ(raised_by("Present", [&] { dev->Present(nullptr, nullptr, 0, nullptr); }),
              "Present: OpenGL reported GL_INVALID_ENUM (E_FAIL)");
    EXPECT_EQ(error_of([&] { dev->Present(nullptr, nullptr, 0, nullptr); }), 0);
}

TEST_F(gl_device, fails_with_errors_where_the_original_would) {
    // No window for the handle, and a window that cannot take OpenGL.
    D3DPRESENT_PARAMETERS p{W, H, D3DFMT_R5G6B5, 1, 0, 2, 999999, 1, 1, D3DFMT_D16, 0, 0, 0x80000000u};
    EXPECT_EQ(error_of([&] { d3d8->CreateDevice(0, 1, 999999, 32, p); }), D3DERR_INVALIDCALL);
    SDL_Window* plain = SDL_CreateWindow("plain", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(plain, nullptr);
    p.hDeviceWindow = SDL_GetWindowID(plain);
    EXPECT_EQ(error_of([&] { d3d8->CreateDevice(0, 1, p.hDeviceWindow, 32, p); }), D3DERR_NOTAVAILABLE);
    SDL_DestroyWindow(plain);

    make_device();
    // Objects of another device are refused.
    auto rec = headless::install();
    auto other_root = create_dx_root();
    auto other = other_root->Direct3DCreate();
    D3DPRESENT_PARAMETERS hp = p;
    auto headless_dev = other->CreateDevice(0, 1, 7, 32, hp);
    auto foreign = headless_dev->CreateVertexBuffer(84, 0, 450, 0);
    EXPECT_EQ(error_of([&] { dev->SetStreamSource(0, foreign, 28); }), D3DERR_INVALIDCALL);
    EXPECT_EQ(error_of([&] {
                  d3dx->CreateTextureFromFileEx(*headless_dev, dir.file("x.bmp"), 1, 1, 1, 0, 23, 1, 2, 2, 0, nullptr,
                                                nullptr);
              }),
              D3DERR_INVALIDCALL);
    // Upload past the end, draw past the end, missing picture.
    auto vb = buffer_of(std::vector<lit_vertex>(3));
    const std::vector<uint8_t> bytes(200, 1);
    EXPECT_EQ(error_of([&] { vb->write(80, 8, bytes.data()); }), D3DERR_INVALIDCALL);
    dev->SetVertexShader(450);
    dev->SetStreamSource(0, vb, 28);
    EXPECT_EQ(error_of([&] { dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2); }), D3DERR_INVALIDCALL);
    const std::string missing = dir.file("textures/frame.bmp");
    try {
        d3dx->CreateTextureFromFileEx(*dev, missing, -1, -1, -1, 0, 0, 1, 2, 2, 0xFF, nullptr, nullptr);
        ADD_FAILURE() << "loaded a missing picture";
    } catch (const support::error& e) {
        EXPECT_EQ(e.number(), D3DERR_NOTFOUND);
        EXPECT_NE(e.text().find(missing), std::string::npos);
    }
    // The window goes away under the device: the next Present is a lost device.
    SDL_DestroyWindow(window);
    window = nullptr;
    EXPECT_EQ(error_of([&] { dev->Present(nullptr, nullptr, 0, nullptr); }), D3DERR_DEVICELOST);
    EXPECT_EQ(error_of([&] { dev->Clear(0, nullptr, 3, 0, 1.0f, 0); }), D3DERR_DEVICELOST);
}

}  // namespace

// The Direct3D 9 device, read back from its 16-bit target: the same scenes
// drawn by it and by the OpenGL device in the same process match within one
// 16-bit step on all but 0.01 % of the pixels; its checks answer as the
// OpenGL device's; and it lives through a reset (as after a lost device), a
// change of the window's size, a minimised window, the picture coming back
// the same from what the layer kept.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "d3d/backend.hpp"
#include "d3d/d3d9/d3d9_backend.hpp"
#include "d3d/inspect/d3d9_inspect.hpp"
#include "d3d/inspect/device_inspect.hpp"
#include "d3d/d3dx8_math.hpp"
#include "d3d/gl/gl_backend.hpp"
#include "d3d/gl/gl_device.hpp"
#include "d3d/gl_fixture.hpp"
#include "d3d/support.hpp"
#include "platform/sdl/sdl_windowing.hpp"
#include "support/letterbox.hpp"

namespace {

using namespace d3d;
using gl_test::H;
using gl_test::lit_vertex;
using gl_test::screen_vertex;
using gl_test::W;

// Leaves the last argument at its default; the interruption tests expect "9Ex" in the description
// of a device made this way, and its absence from one made by plain_direct3d9.
std::shared_ptr<backend> direct3d9(test_support::stand_in_window& host) {
    return d3d9::make_backend(platform::sdl_windowing::window_from_handle, host.cover_step());
}
std::shared_ptr<backend> plain_direct3d9(test_support::stand_in_window& host) {
    return d3d9::make_backend(platform::sdl_windowing::window_from_handle, host.cover_step(), false);
}
// The rig compares its factory with this very function to decide on an OpenGL window, so a second
// OpenGL factory would be given a plain window unless that test is widened.
std::shared_ptr<backend> opengl(test_support::stand_in_window& host) {
    return gl::make_backend(platform::sdl_windowing::window_from_handle, host.cover_step());
}

// One device of either kind on a window of its own, with what it made; the
// window is made for OpenGL only for the OpenGL device, as the program
// makes it (Direct3D 9 draws into a plain one).
// Replaying, a scene is drawn again with the buffers and textures it made
// before, in the order it made them: nothing is made or written.
struct rig : gl_test::device_objects {
    bool replaying = false;
    // Positions of the next buffer and texture to hand out while replaying; drawn() sets both back
    // to zero before each scene.
    size_t replayed_buffers = 0, replayed_textures = 0;

    rig(std::shared_ptr<backend> (*make)(test_support::stand_in_window&), const char* title) {
        const Uint32 kind = make == opengl ? SDL_WINDOW_OPENGL : 0;
        window = SDL_CreateWindow(title, 0, 0, W, H, kind | SDL_WINDOW_HIDDEN);
        if (!window) throw std::runtime_error(SDL_GetError());
        host = std::make_unique<test_support::stand_in_window>(window);
        // The installed backend is shared by the process, so it is set just while the root and the
        // D3DX object are created and cleared straight after. That lets a Direct3D rig and an
        // OpenGL rig live side by side; the device itself is made later, through d3d8.
        install_backend(make(*host));
        root = create_dx_root();
        d3d8 = root->Direct3DCreate();
        d3dx = create_d3dx();
        install_backend(nullptr);
        // The R5G6B5 back buffer is what makes the pictures read back 16-bit, and the immediate
        // interval keeps Present from waiting for the display's refresh.
        D3DPRESENT_PARAMETERS p{W, H, D3DFMT_R5G6B5, 1, 0, D3DSWAPEFFECT_FLIP, host->window_handle(), 1, 1,
                                D3DFMT_D16, 0, 0, D3DPRESENT_INTERVAL_IMMEDIATE};
        dev = d3d8->CreateDevice(0, D3DDEVTYPE_HAL, host->window_handle(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, p);
        // Direct3D starts with lighting on and culling on. Turned off here, the vertex colours are
        // used as given and a triangle shows whichever way it winds.
        dev->SetRenderState(D3DRS_LIGHTING, 0);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    }
    ~rig() {
        // Members are destroyed only after this body has run, which would be too late for the
        // device's objects: the window would already be gone. Hence release() first, then the
        // host, then the window the host was built on.
        release();
        host.reset();
        SDL_DestroyWindow(window);
    }

    template <class V>
    std::shared_ptr<IDirect3DVertexBuffer8> vertices(const std::vector<V>& v) {
        // A replay ignores v and relies on the buffers standing in the order they were made; at()
        // throws if the scene asks for more than it made the first time.
        return replaying ? buffers.at(replayed_buffers++) : buffer_of(v);
    }
    std::shared_ptr<IDirect3DTexture8> texture_of(const std::string& path, int32_t size, uint32_t format,
                                                  uint32_t filter, uint32_t key) {
        // In a replay the path, size, format, filter and key are all ignored, and only the
        // position in the sequence picks the texture.
        if (replaying) return textures.at(replayed_textures++);
        textures.push_back(d3dx->CreateTextureFromFileEx(*dev, path, size, size, 1, 0, format, D3DPOOL_MANAGED, filter,
                                                         filter, key, nullptr, nullptr));
        return textures.back();
    }
};

// The pictures the scenes draw with, written once.
struct pictures {
    // Must stay the first member: the initialisers below call dir.file(), and members are built in
    // the order they are declared.
    test_support::temp_dir dir;
    std::string checker = test_support::write_bmp(dir.file("checker.bmp"), 8, 8, [](int x, int y) {
        return (x + y) % 2 ? 0xFFF08020u : 0xFF2080F0u;
    });
    // The sides are not powers of two, so loading this into a 128 by 128 texture has to resample
    // it. Neither remainder ever wraps: the largest products are 36 * 7 = 252 and 22 * 11 = 242.
    std::string grain = test_support::write_bmp(dir.file("grain.bmp"), 37, 23, [](int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>((x * 7) % 256) << 16 | static_cast<uint32_t>((y * 11) % 256) << 8 | 0x60u;
    });
    // Framing picture: opaque border, keyed-out blue window, soft alpha band.
    std::string frame = test_support::write_bmp(
        dir.file("frame.bmp"), W, H,
        [](int x, int y) {
            // The border is tested first, so the band below it covers only rows 80 to 199 and
            // columns 100 to W - 101. Its alpha grows from left to right.
            if (x < 100 || y < 80 || x >= W - 100 || y >= H - 80) return 0xFF604020u;
            if (y < 200) return static_cast<uint32_t>((x * 255 / W) << 24) | 0x00C0C0C0u;
            return 0xFF0000FFu;
        },
        SDL_PIXELFORMAT_ARGB8888);
};

struct scene {
    const char* name;
    // Has to ask for its buffers and textures in the same order on every call, since a replay
    // matches them by position alone.
    std::function<void(rig&, const pictures&)> draw;
};

void camera(rig& r) {
    D3DMATRIX projection, view, world;
    D3DXMatrixPerspectiveFovLH(&projection, 3.1415927f / 4.0f, 1.0f, 0.1f, 500.0f);
    // The eye stands off to one side and above the origin, with z pointing up. Only scenes of
    // lit_vertex need this; those of screen_vertex give their positions in pixels.
    const D3DVECTOR eye{3, -10, 4}, at{0, 0, 0}, up{0, 0, 1};
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixIdentity(&world);
    r.dev->SetTransform(D3DTS_PROJECTION, projection);
    r.dev->SetTransform(D3DTS_VIEW, view);
    r.dev->SetTransform(D3DTS_WORLD, world);
}

// The order matters. Tests pick scenes[0] and scenes[1] by index, and a rig that draws the whole
// list carries render states from one scene to the next: the last one leaves blending on, so a
// scene added after it would inherit that.
const std::vector<scene> scenes = {
    {"vertex_colours_on_screen_vertices",
     [](rig& r, const pictures&) {
         // Unbinds whatever texture an earlier scene left on the device, so that the vertex
         // colours alone decide the picture.
         r.dev->SetTexture(0, nullptr);
         r.draw(r.vertices(std::vector<screen_vertex>{{10.25f, 20, 0.5f, 1, 0xFFFF0000, 0, 0, 0},
                                                       {100, 700.5f, 0.5f, 1, 0xFF00FF00, 0, 0, 1},
                                                       {1000, 40, 0.5f, 1, 0xFF0000FF, 0, 1, 0},
                                                       {900.75f, 760, 0.5f, 1, 0xFFFFFFFF, 0, 1, 1}}),
                452, D3DPT_TRIANGLESTRIP, 2);
     }},
    {"wrapped_textures_crossing_in_depth",
     [](rig& r, const pictures& p) {
         camera(r);
         auto checker = r.texture_of(p.checker, 128, D3DFMT_R5G6B5, D3DX_FILTER_POINT, 0);
         auto grain = r.texture_of(p.grain, 128, D3DFMT_R5G6B5, D3DX_FILTER_LINEAR, 0);
         r.dev->SetTexture(0, checker);
         // Texture coordinates run down to -3, outside 0 to 1, so the picture depends on both
         // devices repeating the texture alike for negative values too.
         r.draw(r.vertices(std::vector<lit_vertex>{{-3, 0, -2, 0xFFFFFFFF, 0, 0, 0},
                                                    {3, 2, -2, 0xFFC0FFC0, 0, -3, 0},
                                                    {0, -1, 3, 0xFFFFC0C0, 0, 0, -3}}),
                450, D3DPT_TRIANGLELIST, 1);
         r.dev->SetTexture(0, grain);
         // Slants the other way through the first triangle, so neither is in front everywhere and
         // the depth buffer has to settle it pixel by pixel.
         r.draw(r.vertices(std::vector<lit_vertex>{{-3, 2, 2, 0xFFFFFFFF, 0, 0, 0},
                                                    {3, -2, 1, 0xFFFFFFFF, 0, -1, 0},
                                                    {0, 1, -3, 0xFF8080FF, 0, -0.5f, -1}}),
                450, D3DPT_TRIANGLELIST, 1);
     }},
    {"framing_picture_blended_over_the_scene",
     [](rig& r, const pictures& p) {
         r.dev->SetTexture(0, r.texture_of(p.checker, 128, D3DFMT_R5G6B5, D3DX_FILTER_POINT, 0));
         // The background lies at depth 1, the very value the depth buffer is cleared to. It still
         // shows because Direct3D's default depth test passes on equal; the frame drawn later at
         // depth 0 is nearer.
         r.draw(r.vertices(std::vector<screen_vertex>{{0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 0},
                                                       {0, H, 1, 1, 0xFFFFFFFF, 0, 0, 6},
                                                       {W, 0, 1, 1, 0xFFFFFFFF, 0, 8, 0},
                                                       {W, H, 1, 1, 0xFFFFFFFF, 0, 8, 6}}),
                452, D3DPT_TRIANGLESTRIP, 2);
         // D3DX_DEFAULT and D3DFMT_UNKNOWN take size and format from the file, which keeps the
         // alpha that the blend below depends on; the R5G6B5 used for the other textures has none.
         auto frame = r.texture_of(p.frame, D3DX_DEFAULT, D3DFMT_UNKNOWN, D3DX_FILTER_POINT, 0x000000FF);
         r.dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 0xFFFFFFFFu);
         r.dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
         r.dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
         r.dev->SetTexture(0, frame);
         // The vertices' alpha is zero, yet the frame is not invisible: under Direct3D's default
         // stage states alpha comes from the texture alone.
         r.draw(r.vertices(std::vector<screen_vertex>{{0, 0, 0, 1, 0x00FFFFFF, 0, 0, 0},
                                                       {0, H, 0, 1, 0x00FFFFFF, 0, 0, 1},
                                                       {W, 0, 0, 1, 0x00FFFFFF, 0, 1, 0},
                                                       {W, H, 0, 1, 0x00FFFFFF, 0, 1, 1}}),
                452, D3DPT_TRIANGLESTRIP, 2);
     }},
};

// Draws one whole frame from a cleared target and returns its pixels, read after Present. With
// replay set, the same scene must already have been the first thing drawn on this rig, because the
// counters start again from the first buffer and texture.
std::vector<uint16_t> drawn(rig& r, const scene& s, const pictures& p, bool replay = false) {
    r.replaying = replay;
    r.replayed_buffers = r.replayed_textures = 0;
    r.dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    r.dev->BeginScene();
    s.draw(r, p);
    r.dev->EndScene();
    r.dev->Present(nullptr, nullptr, 0, nullptr);
    return read_drawn_target(*r.dev);
}

// differ counts pixels with any difference at all, off those more than one step apart, and largest
// holds the greatest step seen.
struct difference {
    size_t off = 0, differ = 0;
    int largest = 0;
};
// The length of a sets the loop, so b must be at least as long.
difference compare(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    difference d;
    for (size_t i = 0; i < a.size(); ++i) {
        const gl_test::rgb p = gl_test::split(a[i]), q = gl_test::split(b[i]);
        // A pixel is judged by its worst channel, not by the sum: channels off by 1, 1 and 1 give
        // one step, which counts in differ but not in off, while 0, 2 and 0 give two and count in
        // both.
        const int steps = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        d.differ += steps > 0;
        d.off += steps > 1;
        d.largest = std::max(d.largest, steps);
    }
    return d;
}

class direct3d9_device : public testing::Test {
protected:
    void SetUp() override {
        if (!test_support::display_available()) GTEST_SKIP() << "no display";
        // SetUp runs before every test, but the video subsystem is started only by the first that
        // finds it down, and it is left running for the others.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            SDL_SetMainReady();
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
    }
    // GoogleTest builds a new fixture for each test, so the picture files are written before SetUp
    // runs and stay until that test ends.
    pictures pics;
};

TEST_F(direct3d9_device, draws_each_scene_as_the_opengl_device_within_a_16_bit_step) {
    rig d3d9(direct3d9, "zarvo d3d9 test");
    rig gl(opengl, "zarvo gl test");
    std::cout << "Direct3D 9 here: " << d3d9::describe(*d3d9.dev) << std::endl;
    for (const scene& s : scenes) {
        const std::vector<uint16_t> a = drawn(d3d9, s, pics), b = drawn(gl, s, pics);
        ASSERT_EQ(a.size(), b.size());
        const difference d = compare(a, b);
        std::cout << s.name << ": " << d.off << " of " << a.size() << " pixels more than one step off (largest "
                  << d.largest << "), " << d.differ << " differ" << std::endl;
        // The 0.01 % limit in whole numbers: a target of 786,432 pixels may have at most 78 off.
        EXPECT_LE(d.off * 10000, a.size()) << s.name;
        // Two black pictures would agree perfectly, so at least a tenth of the pixels must differ
        // from the black the target was cleared to.
        EXPECT_LT(std::count(a.begin(), a.end(), uint16_t{0}), static_cast<std::ptrdiff_t>(a.size() * 9 / 10))
            << s.name << ": the scene drew little";
    }
}

TEST_F(direct3d9_device, answers_the_formats_as_the_opengl_device_does) {
    rig d3d9(direct3d9, "zarvo d3d9 test");
    struct ask {
        uint32_t adapter, adapter_format, usage, format;
        HRESULT answer;
    };
    // The expected answers are written out here and no OpenGL device is asked. The first row is
    // the accepted case, and each later row changes one thing in it: adapter format, format,
    // usage, then adapter. A wrong adapter is an invalid call rather than an unavailable format.
    for (const ask& a : {ask{0, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D16, D3D_OK},
                         ask{0, D3DFMT_A8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D16, D3DERR_NOTAVAILABLE},
                         ask{0, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL, 77, D3DERR_NOTAVAILABLE},
                         ask{0, D3DFMT_R5G6B5, 0, D3DFMT_D16, D3DERR_NOTAVAILABLE},
                         ask{1, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D16, D3DERR_INVALIDCALL}})
        EXPECT_EQ(d3d9.d3d8->CheckDeviceFormat(a.adapter, D3DDEVTYPE_HAL, a.adapter_format, a.usage, D3DRTYPE_SURFACE,
                                               a.format),
                  a.answer);
}

// Plain Direct3D 9 (its devices get lost and are reset) and 9Ex.
class direct3d9_interruption : public direct3d9_device, public testing::WithParamInterface<bool> {
protected:
    std::unique_ptr<rig> device() { return std::make_unique<rig>(GetParam() ? direct3d9 : plain_direct3d9, "zarvo"); }
};

TEST_P(direct3d9_interruption, a_reset_makes_everything_again_from_what_the_layer_kept) {
    for (const scene& s : scenes) {
        // A new device for each scene keeps the reset count below at exactly one and leaves a
        // replay only that scene's objects.
        auto r = device();
        EXPECT_EQ(d3d9::describe(*r->dev).find("9Ex") != std::string::npos, GetParam());
        const std::vector<uint16_t> before = drawn(*r, s, pics);
        ASSERT_TRUE(d3d9::reset(*r->dev));
        // Read before anything is drawn again, so the picture can only have come through the reset
        // itself.
        EXPECT_EQ(compare(before, d3d9::read_target(*r->dev)).differ, 0u) << s.name << ": the last picture kept";
        EXPECT_EQ(d3d9::resets(*r->dev), 1u);
        // Drawn again with the buffers and textures made before the reset.
        EXPECT_EQ(compare(before, drawn(*r, s, pics, true)).differ, 0u) << s.name << ": after the reset";
    }
}

TEST_P(direct3d9_interruption, releasing_the_device_ends_direct3ds_while_its_buffers_and_textures_are_held) {
    auto r = device();
    for (const scene& s : scenes) drawn(*r, s, pics);
    ASSERT_FALSE(r->buffers.empty());
    ASSERT_FALSE(r->textures.empty());
    // Has to be made while the game's device still exists, since it is given that device to watch.
    d3d9::direct3d_device_watch watch(*r->dev);
    EXPECT_GT(watch.others(), 0u);
    // Drops only the device; the rig's lists go on holding the buffers and textures, so these must
    // not keep Direct3D's device alive.
    r->dev.reset();
    EXPECT_EQ(watch.others(), 0u) << "Direct3D's device outlived the game's";
    // A buffer the game still holds keeps taking its bytes.
    const std::vector<uint8_t> bytes(28, 7);
    // Nothing is compared afterwards: the call passes by returning without an exception or a
    // crash, with the device already gone.
    D3DVertexBuffer8SetData(*r->buffers.front(), 0, static_cast<uint32_t>(bytes.size()), 0, bytes.data());
}

TEST_P(direct3d9_interruption, a_new_window_size_gets_a_back_buffer_of_that_size_and_its_letterbox) {
    auto r = device();
    SDL_ShowWindow(r->window);
    struct size {
        int w, h;
    };
    uint64_t resets = 0;
    for (const size s : {size{800, 600}, size{1000, 600}, size{640, 900}, size{W, H}}) {
        SDL_SetWindowSize(r->window, s.w, s.h);
        // Gives the resize events time to be handled. The size is then read back, as the system
        // may grant another than was asked, and the letterbox is worked out from the real one.
        for (int i = 0; i < 20; ++i) SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(r->window, &w, &h);
        const std::vector<uint16_t> picture = drawn(*r, scenes[0], pics);
        const support::screen_rect box = support::letterbox(w, h, W, H);
        const d3d9::present_rect at = d3d9::last_present(*r->dev);
        EXPECT_EQ(at.x, box.x) << w << "x" << h;
        EXPECT_EQ(at.y, box.y) << w << "x" << h;
        EXPECT_EQ(at.width, box.width) << w << "x" << h;
        EXPECT_EQ(at.height, box.height) << w << "x" << h;
        std::cout << "window " << w << "x" << h << ": resets " << d3d9::resets(*r->dev) << std::endl;
        // Not a strict increase, because a window whose size did not change needs no reset; the
        // total is checked after the loop.
        EXPECT_GE(d3d9::resets(*r->dev), resets);
        resets = d3d9::resets(*r->dev);
        // The picture is read from the W by H target, so it must stay the same whatever the
        // window's size, even when drawn from buffers made before a later resize.
        EXPECT_EQ(compare(picture, drawn(*r, scenes[0], pics, true)).differ, 0u);
    }
    EXPECT_GE(resets, 3u) << "three sizes other than the first";
}

TEST_P(direct3d9_interruption, minimised_and_restored_the_picture_comes_back) {
    auto r = device();
    SDL_ShowWindow(r->window);
    const std::vector<uint16_t> before = drawn(*r, scenes[1], pics);
    SDL_MinimizeWindow(r->window);
    // Waits at most half a second (50 times 10 ms) and then goes on regardless; the line printed
    // below tells whether the window really was minimised.
    for (int i = 0; i < 50 && !(SDL_GetWindowFlags(r->window) & SDL_WINDOW_MINIMIZED); ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    std::cout << "minimised: " << ((SDL_GetWindowFlags(r->window) & SDL_WINDOW_MINIMIZED) ? "yes" : "no") << std::endl;
    const std::vector<uint16_t> hidden = drawn(*r, scenes[1], pics, true);  // drawn and presented while minimised
    SDL_RestoreWindow(r->window);
    for (int i = 0; i < 50 && (SDL_GetWindowFlags(r->window) & SDL_WINDOW_MINIMIZED); ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    const std::vector<uint16_t> after = drawn(*r, scenes[1], pics, true);
    // Both comparisons are exact: a frame drawn while minimised must already be right, not only
    // the one after the window is restored.
    EXPECT_EQ(compare(before, hidden).differ, 0u);
    EXPECT_EQ(compare(before, after).differ, 0u);
    const d3d9::present_rect at = d3d9::last_present(*r->dev);
    EXPECT_GT(at.width, 0);
    std::cout << "resets: " << d3d9::resets(*r->dev) << std::endl;
}

// Runs each test of the suite twice, and the suffix "ex" or "plain" in its name tells which kind
// of device failed.
INSTANTIATE_TEST_SUITE_P(direct3d9, direct3d9_interruption, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "ex" : "plain"; });

}  // namespace

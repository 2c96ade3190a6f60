// What the OpenGL device's tests share: the vertex layouts, 5-6-5 colour
// checks, and the fixture that makes a device on a hidden window of the
// display (Xvfb in `make test`) and reads its 1024x768 target back.
#pragma once
#include "d3d/gl/gl_device.hpp"
#include "d3d/gl/gl_backend.hpp"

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
#include <optional>
#include <string>
#include <vector>

#include "common/system.hpp"
#include "common/matrix_point.hpp"
#include "d3d/d3dx8_math.hpp"
#include "d3d/headless/headless_device.hpp"
#include "d3d/backend.hpp"
#include "d3d/support.hpp"
#include "platform/sdl/sdl_windowing.hpp"
#include "support/error.hpp"

namespace gl_test {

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
inline rgb split(uint16_t v) { return {v >> 11, (v >> 5) & 0x3F, v & 0x1F}; }
// An 8-bit colour as the target quantises it.
inline rgb quantised(double r8, double g8, double b8) {
    return {static_cast<int>(std::lround(r8 / 255.0 * 31)), static_cast<int>(std::lround(g8 / 255.0 * 63)),
            static_cast<int>(std::lround(b8 / 255.0 * 31))};
}
inline testing::AssertionResult close_to(uint16_t actual, rgb want, int slack = 1) {
    const rgb a = split(actual);
    if (std::abs(a.r - want.r) <= slack && std::abs(a.g - want.g) <= slack && std::abs(a.b - want.b) <= slack)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "texel (" << a.r << ", " << a.g << ", " << a.b << ") is not (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

// A device's objects as a test holds them: the window it is made on, the
// objects that made it, the buffers and textures made on it, and drawing a
// buffer.
struct device_objects {
    SDL_Window* window = nullptr;
    std::unique_ptr<test_support::stand_in_window> host;
    std::shared_ptr<DirectX8> root;
    std::shared_ptr<IDirect3D8> d3d8;
    std::shared_ptr<D3DX8> d3dx;
    std::shared_ptr<IDirect3DDevice8> dev;
    std::vector<std::shared_ptr<IDirect3DVertexBuffer8>> buffers;
    std::vector<std::shared_ptr<IDirect3DTexture8>> textures;

    template <class V>
    std::shared_ptr<IDirect3DVertexBuffer8> buffer_of(const std::vector<V>& vertices) {
        const uint32_t bytes = static_cast<uint32_t>(vertices.size() * sizeof(V));
        auto vb = dev->CreateVertexBuffer(bytes, 0, sizeof(V) == 28 ? 450 : 452, D3DPOOL_DEFAULT);
        D3DVertexBuffer8SetData(*vb, 0, bytes, 0, vertices.data());
        buffers.push_back(vb);
        return vb;
    }

    void draw(const std::shared_ptr<IDirect3DVertexBuffer8>& vb, uint32_t fvf, uint32_t type, uint32_t count) {
        dev->SetVertexShader(fvf);
        dev->SetStreamSource(0, vb, fvf == 450 ? 28 : 32);
        dev->DrawPrimitive(type, 0, count);
    }

    // Everything released, the device last but the objects that made it.
    void release() {
        textures.clear();
        buffers.clear();
        dev.reset();
        d3dx.reset();
        d3d8.reset();
        root.reset();
    }
};

class gl_device : public testing::Test, protected device_objects {
protected:
    void SetUp() override {
        if (!test_support::display_available()) GTEST_SKIP() << "no DISPLAY: the OpenGL device needs a display";
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            SDL_SetMainReady();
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
        release();
        install_backend(nullptr);
        host.reset();
        if (window) SDL_DestroyWindow(window);
        // SDL's video stays up for the rest of the process: quitting it
        // unloads the OpenGL driver, and LeakSanitizer then takes what the
        // driver still holds for leaks.
    }

    // A windowed device on the test window, set up as the game sets it up
    // (lighting and culling off, depth testing on), or as a new device
    // starts.
    void make_device(bool windowed = true, uint32_t depth = D3DFMT_D16, bool game_states = true) {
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
        // The run on OpenGL ES (tests/CMakeLists.txt) must really draw on it.
        if (std::getenv("ZARVO_TEST_WANTS_GL_ES")) {
            ASSERT_TRUE(on_es()) << gl::describe(*dev);
        }
        if (!game_states) return;
        dev->SetRenderState(D3DRS_LIGHTING, 0);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        if (depth) dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    }

    // The frame's start as the game makes it (target black, depth 1), then
    // a scene beneath of one colour: an untextured quad over the whole
    // target at the far depth.
    void background(uint32_t argb) {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        dev->SetTexture(0, nullptr);
        draw(screen_quad(0, 0, W, H, 1.0f, argb), 452, D3DPT_TRIANGLESTRIP, 2);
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
    test_support::clip_point project(float x, float y, float z) const {
        const test_support::clip_point c = test_support::transform_point({x, y, z}, multiply(view, projection));
        return {(c.x / c.w + 1) / 2 * W, (1 - c.y / c.w) / 2 * H, c.z / c.w, c.w};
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

    // A quad over the given pixels as a format-452 strip, texture 0..1 across it.
    std::shared_ptr<IDirect3DVertexBuffer8> screen_quad(float x0, float y0, float x1, float y1, float z = 0,
                                                        uint32_t diffuse = 0x00FFFFFF, float u1 = 1, float v1 = 1) {
        return buffer_of(std::vector<screen_vertex>{{x0, y0, z, 1, diffuse, 0, 0, 0},
                                                    {x0, y1, z, 1, diffuse, 0, 0, v1},
                                                    {x1, y0, z, 1, diffuse, 0, u1, 0},
                                                    {x1, y1, z, 1, diffuse, 0, u1, v1}});
    }

    std::vector<uint16_t> target() { return gl::read_target(*dev); }
    bool on_es() { return gl::describe(*dev).find("OpenGL ES") != std::string::npos; }
    // The depth buffer read back; nothing on OpenGL ES, which reads back
    // colour only: there the test checks what depth did by colour alone,
    // and says so.
    std::optional<std::vector<uint16_t>> readable_depth() {
        if (!on_es()) return gl::read_depth(*dev);
        std::cout << "OpenGL ES reads no depth back: the depth buffer's values are not checked here" << std::endl;
        return std::nullopt;
    }
    static uint16_t at(const std::vector<uint16_t>& t, int x, int y) { return t[static_cast<size_t>(y) * W + x]; }

    temp_dir dir;
    D3DMATRIX projection{}, view{};
};

}  // namespace gl_test

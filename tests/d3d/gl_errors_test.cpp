// The OpenGL device failing: an OpenGL error raised under the device call's
// name, and the errors the original device gives for bad calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "d3d/gl_fixture.hpp"

namespace {

using namespace d3d;
using namespace gl_test;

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

// The OpenGL device on the real SDL main window, as the program puts them
// together: the window made by the windowing layer (hidden, OpenGL), found
// by its handle, covered full screen at CreateDevice, drawn and presented.
#include <SDL.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "common/system.hpp"
#include "d3d/gl/gl_device.hpp"
#include "d3d/backend.hpp"
#include "d3d/support.hpp"
#include "platform/sdl/sdl_windowing.hpp"
#include "harness/harness_window.hpp"
#include "support/error.hpp"

namespace {

using namespace d3d;

// The number SDL gives the next window it makes (a window made and closed
// to find it takes one).
uint32_t next_window_id() {
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
    if (!w) throw support::error(support::errc::invalid_argument, SDL_GetError());
    const uint32_t id = SDL_GetWindowID(w);
    SDL_DestroyWindow(w);
    return id + 1;
}

// Takes the whole screen: runs alone on the display (RUN_SERIAL, see
// support.hpp).
TEST(gl_on_sdl_windowing_on_screen, draws_on_the_main_window_covered_full_screen) {
    if (!test_support::display_available()) GTEST_SKIP() << "no DISPLAY: the OpenGL device needs a display";

    platform::sdl_windowing windowing;
    install_backend(harness::gl_backend_on(windowing));
    std::string failure;
    std::vector<uint16_t> target;
    gl::rectangle shown{};
    int drawable_width = 0, drawable_height = 0;
    HRESULT depth_answer = -1;
    uint32_t windows_opened_by_probe = 99;

    platform::window_events events;
    events.load = [&] {
        // Errors stay inside: the layer's report would open a message box.
        try {
            windowing.show_window();
            auto root = create_dx_root();
            auto d3d8 = root->Direct3DCreate();
            // The probe makes the device's context on the main window and
            // opens none of its own: SDL numbers windows one by one.
            const uint32_t before = next_window_id();
            depth_answer =
                d3d8->CheckDeviceFormat(0, 1, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16);
            windows_opened_by_probe = next_window_id() - before - 1;
            const uint32_t window = windowing.window_handle();
            D3DPRESENT_PARAMETERS p{1024, 768, D3DFMT_R5G6B5, 1, 0, D3DSWAPEFFECT_FLIP,           window,
                                    0,    1,   D3DFMT_D16,    0, 0, D3DPRESENT_INTERVAL_IMMEDIATE};
            auto dev = d3d8->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, p);
            // A green quad over the whole target, drawn every frame until
            // the window has taken the whole 1024x768 screen.
            const float x1 = 1024, y1 = 768;
            const uint32_t green = 0xFF00FF00;
            const float quad[4][8] = {{0, 0, 0, 1, std::bit_cast<float>(green), 0, 0, 0},
                                      {0, y1, 0, 1, std::bit_cast<float>(green), 0, 0, 0},
                                      {x1, 0, 0, 1, std::bit_cast<float>(green), 0, 0, 0},
                                      {x1, y1, 0, 1, std::bit_cast<float>(green), 0, 0, 0}};
            auto vb = dev->CreateVertexBuffer(sizeof quad, 0, 452, D3DPOOL_DEFAULT);
            D3DVertexBuffer8SetData(*vb, 0, sizeof quad, 0, quad);
            dev->SetVertexShader(452);
            dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);  // the strip runs counter-clockwise
            dev->SetStreamSource(0, vb, 32);
            for (int frame = 0; frame < 500; ++frame) {
                dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
                dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
                dev->Present(nullptr, nullptr, 0, nullptr);
                windowing.pump_events();
                SDL_GL_GetDrawableSize(windowing.sdl_window(), &drawable_width, &drawable_height);
                if (drawable_width == 1024 && drawable_height == 768) break;
                SDL_Delay(10);
            }
            dev->Present(nullptr, nullptr, 0, nullptr);
            target = gl::read_target(*dev);
            shown = gl::last_present(*dev);
            vb.reset();
            dev.reset();
            d3d8.reset();
            root.reset();
            windowing.unload_window();
        } catch (const support::error& e) {
            failure = support::describe(e);
        }
    };
    EXPECT_EQ(windowing.run({}, events), 0);
    install_backend(nullptr);
    ASSERT_EQ(failure, "");
    EXPECT_EQ(depth_answer, D3D_OK);
    EXPECT_EQ(windows_opened_by_probe, 0u);
    EXPECT_EQ(drawable_width, 1024);
    EXPECT_EQ(drawable_height, 768);
    EXPECT_EQ(shown.width, 1024);
    EXPECT_EQ(shown.height, 768);
    ASSERT_EQ(target.size(), 1024u * 768u);
    EXPECT_EQ(target[0], 0x07E0);
    EXPECT_EQ(target[1024 * 768 - 1], 0x07E0);
}

}  // namespace

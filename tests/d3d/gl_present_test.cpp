// The OpenGL device presenting onto the screen, checked on screen shots
// (these tests run alone on the display): letterboxed in a window of
// another shape, texel for pixel on a screen of the target's size.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/system.hpp"
#include "d3d/gl_fixture.hpp"

namespace {

using namespace d3d;
using namespace gl_test;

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

// What the screen shows, 8-bit RGB.
class screen_shot {
public:
    explicit screen_shot(const temp_dir& dir) {
        SDL_DisplayMode mode;
        SDL_GetDesktopDisplayMode(0, &mode);
        width_ = mode.w;
        height_ = mode.h;
        pixels_ = test_support::screen_rgb(width_, height_, dir.file("screen.rgb"));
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
    background(0xFF0000FF);
    draw(screen_quad(0, 0, 256, 192, 0, 0xFFFFFFFF), 452, D3DPT_TRIANGLESTRIP, 2);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    const screen_shot shot =
        present_until(*dev, dir, [&](const screen_shot& s) { return s.at(wx + 400, wy + 300) == 0xFF; });
    ASSERT_TRUE(shot.taken()) << "no screen shot";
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
    background(0xFF0000FF);
    draw(screen_quad(0, 0, 256, 192, 0, 0xFFFFFFFF), 452, D3DPT_TRIANGLESTRIP, 2);
    const screen_shot shot = present_until(*dev, dir, [](const screen_shot& s) {
        return s.at(255, 191) == 0xFFFFFF && s.at(256, 191) == 0xFF && s.at(0, 767) == 0xFF;
    });
    ASSERT_TRUE(shot.taken()) << "no screen shot";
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

}  // namespace

// The picture and the pointer agree to the pixel: for every window size in
// a few ranges (odd and even bar totals, wider and taller than 4:3, small
// and large), the rectangle Present draws the target into is the one the
// pointer mapping reads the pointer through. Its first row and column map
// to back-buffer pixel 0, its last to the last one, and the pixels just
// outside it to beyond the back buffer's edges.
#include <gtest/gtest.h>

#include <cmath>

#include "d3d/gl/gl_device.hpp"
#include "platform/pointer_mapping.hpp"
#include "platform/windowing.hpp"

namespace {

constexpr int back_w = 1024, back_h = 768;

// The back-buffer pixel the pointer mapping puts window pixel (x, y) on.
struct back_pixel {
    int x, y;
};
back_pixel pointer_at(int window_w, int window_h, int x, int y) {
    const platform::pointer_mapping m{true, window_w, window_h, back_w, back_h};
    const platform::twips_position t = platform::pointer_twips(m, x, y);
    return {static_cast<int>(std::lround(t.x / platform::twips_per_pixel)),
            static_cast<int>(std::lround(t.y / platform::twips_per_pixel))};
}

testing::AssertionResult agree(int w, int h) {
    const d3d::gl::rectangle gl = d3d::gl::present_area(w, h, back_w, back_h);
    // The picture's columns [left, right) and rows [top, bottom), y down.
    const int left = gl.x, right = gl.x + gl.width;
    const int top = h - (gl.y + gl.height), bottom = h - gl.y;
    const back_pixel first = pointer_at(w, h, left, top);
    const back_pixel last = pointer_at(w, h, right - 1, bottom - 1);
    const back_pixel before = pointer_at(w, h, left - 1, top - 1);
    const back_pixel after = pointer_at(w, h, right, bottom);
    if (first.x >= 0 && first.y >= 0 && last.x <= back_w - 1 && last.y <= back_h - 1 && before.x < 0 &&
        before.y < 0 && after.x >= back_w && after.y >= back_h)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << w << "x" << h << ": the picture covers columns " << left << ".." << right
                                       << ", rows " << top << ".." << bottom << "; the pointer maps them to ("
                                       << first.x << ", " << first.y << ") .. (" << last.x << ", " << last.y
                                       << "), the pixels outside to (" << before.x << ", " << before.y << ") and ("
                                       << after.x << ", " << after.y << ")";
}

TEST(present_and_pointer, agree_to_the_pixel_on_every_window_size) {
    struct range {
        int w0, w1, h0, h1;
    };
    const range ranges[] = {
        {1000, 1100, 700, 800},    // around the back buffer's own size
        {1900, 1930, 1000, 1250},  // full HD and taller
        {300, 340, 200, 260},      // smaller than the back buffer by far
        {1020, 1030, 1020, 1030},  // square: bars above and below
    };
    int sizes = 0, odd_totals = 0;
    for (const range& r : ranges)
        for (int w = r.w0; w <= r.w1; ++w)
            for (int h = r.h0; h <= r.h1; ++h) {
                ASSERT_TRUE(agree(w, h));
                const d3d::gl::rectangle gl = d3d::gl::present_area(w, h, back_w, back_h);
                odd_totals += ((w - gl.width) + (h - gl.height)) % 2;
                ++sizes;
            }
    EXPECT_GT(odd_totals, sizes / 4);  // the case the two once disagreed on is well covered
}

TEST(present_and_pointer, at_1024x768_every_pixel_is_its_own) {
    const d3d::gl::rectangle gl = d3d::gl::present_area(back_w, back_h, back_w, back_h);
    EXPECT_EQ(gl.x, 0);
    EXPECT_EQ(gl.y, 0);
    EXPECT_EQ(gl.width, back_w);
    EXPECT_EQ(gl.height, back_h);
    for (int y = 0; y < back_h; y += 7)
        for (int x = 0; x < back_w; x += 5) {
            const back_pixel p = pointer_at(back_w, back_h, x, y);
            ASSERT_EQ(p.x, x);
            ASSERT_EQ(p.y, y);
        }
}

}  // namespace

// Pointer positions in twips, as the mouse handlers compare them: window
// pixels before the device covers the screen, back-buffer pixels through
// the letterbox afterwards.
#include "platform/pointer_mapping.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/error.hpp"
#include "support/letterbox.hpp"

namespace {

using platform::pointer_mapping;
using support::screen_rect;
using platform::twips_position;

TEST(letterbox, fits_the_back_buffer_centred_in_the_screen) {
    struct letterbox_case {
        int screen_w, screen_h;
        screen_rect shown;
    };
    const std::vector<letterbox_case> cases{
        {1024, 768, {0, 0, 1024, 768}},    // exact
        {2048, 1536, {0, 0, 2048, 1536}},  // twice the size, still 4:3
        {1280, 800, {106, 0, 1067, 800}},  // wide: bars left and right (1066.67 rounds up)
        {1920, 1080, {240, 0, 1440, 1080}},
        {1024, 1024, {0, 128, 1024, 768}},  // tall: bars above and below
        {1280, 1024, {0, 32, 1280, 960}},
        {425, 323, {0, 2, 425, 319}},  // 318.75 rounds up; (323 - 319) / 2 = 2
        {1024, 771, {0, 2, 1024, 768}},    // an odd total: the pixel over goes to the bar above
        {1027, 768, {1, 0, 1024, 768}},    // and to the bar on the right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen_w) + "x" + std::to_string(c.screen_h));
        EXPECT_EQ(support::letterbox(c.screen_w, c.screen_h, 1024, 768), c.shown);
    }
}

TEST(letterbox, of_an_empty_size_is_empty) {
    EXPECT_EQ(support::letterbox(0, 768, 1024, 768), screen_rect{});
    EXPECT_EQ(support::letterbox(1024, 768, 1024, 0), screen_rect{});
}

TEST(pointer_twips, a_covered_mapping_of_an_empty_size_is_an_error) {
    EXPECT_THROW(platform::pointer_twips({true, 0, 768, 1024, 768}, 0, 0), support::error);
    EXPECT_THROW(platform::pointer_twips({true, 1024, 768, 1024, 0}, 0, 0), support::error);
}

TEST(pointer_twips, fifteen_twips_per_pixel_of_the_window_or_the_back_buffer) {
    const pointer_mapping window{};  // not covered: the 425x323 client area
    const pointer_mapping full{true, 1024, 768, 1024, 768};
    const pointer_mapping wide{true, 1280, 800, 1024, 768};
    const pointer_mapping tall{true, 1024, 1024, 1024, 768};
    const pointer_mapping doubled{true, 2048, 1536, 1024, 768};
    struct twips_case {
        const char* name;
        pointer_mapping mapping;
        int x, y;
        twips_position twips;
    };
    const std::vector<twips_case> cases{
        {"window origin", window, 0, 0, {0, 0}},
        {"window centre", window, 212, 161, {3180, 2415}},
        {"window far corner", window, 424, 322, {6360, 4830}},
        {"window outside (captured drag)", window, -3, 400, {-45, 6000}},
        {"full screen origin", full, 0, 0, {0, 0}},
        {"full screen centre", full, 512, 384, {7680, 5760}},
        {"full screen far corner", full, 1023, 767, {15345, 11505}},
        {"wide: left edge of the picture", wide, 106, 0, {0, 0}},
        {"wide: right edge of the picture", wide, 1172, 799, {15345, 11505}},
        {"wide: centre", wide, 640, 400, {7680, 5760}},
        {"wide: in the left bar", wide, 0, 400, {-1530, 5760}},
        {"tall: top edge of the picture", tall, 0, 128, {0, 0}},
        {"tall: bottom edge of the picture", tall, 1023, 895, {15345, 11505}},
        {"tall: in the top bar", tall, 0, 0, {0, -1920}},
        {"doubled: two screen pixels to a back-buffer pixel", doubled, 3, 1535, {15, 11505}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const twips_position got = platform::pointer_twips(c.mapping, c.x, c.y);
        EXPECT_EQ(got.x, c.twips.x);
        EXPECT_EQ(got.y, c.twips.y);
    }
}

}  // namespace

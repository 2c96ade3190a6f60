// The generated pictures: the frame lets the scene show exactly where the
// puzzle can be, the cubie pictures read right under the game's texture
// coordinates and pulse, the icons are see-through around the cube.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <numeric>
#include <string>
#include <utility>

#include "assets/data_files.hpp"
#include "common/matrix_point.hpp"
#include "d3d/d3dx8_math.hpp"
#include "platform/window_icon.hpp"

namespace {

using data_files::load_picture;
using data_files::picture;
using data_files::rgb;

constexpr rgb key = {0, 0, 255};

std::filesystem::path textures() { return data_files::data_dir() / "textures"; }

TEST(FramePicture, IsTheScreenSizeIn24BitColour) {
    const picture frame = load_picture(textures() / "frame.bmp");
    EXPECT_EQ(frame.width, 1024);
    EXPECT_EQ(frame.height, 768);
    EXPECT_EQ(frame.bits_per_pixel, 24);
}

// Over every camera position the player can reach (5-degree azimuth steps,
// elevation within +-1.4), the whole puzzle, a slice half turned or not,
// stays within the sphere through its farthest vertex; every point of that
// sphere must land on see-through texels, with a few texels to spare.
TEST(FramePicture, LetsTheSceneShowWhereverThePuzzleCanBe) {
    const picture frame = load_picture(textures() / "frame.bmp");
    double radius = 0;
    for (const auto& v : data_files::read_cube_file()) radius = std::max(radius, std::hypot(v.x, v.y, v.z));
    ASSERT_GT(radius, 5.0);

    d3d::D3DMATRIX projection;
    d3d::D3DXMatrixPerspectiveFovLH(&projection, 3.1415927f / 4.0f, 1.0f, 0.1f, 500.0f);
    const d3d::D3DVECTOR up{0, 0, 1};
    constexpr int margin = 4;
    for (int azimuth = 0; azimuth < 360; azimuth += 15)
        for (int tenths = -14; tenths <= 14; ++tenths) {
            const double elevation = tenths / 10.0;
            const double a = azimuth * 3.1415927 / 180, b = (azimuth + 90) * 3.1415927 / 180;
            const d3d::D3DVECTOR eye{float(25 * std::cos(elevation) * std::cos(a)),
                                     float(25 * std::cos(elevation) * std::sin(a)), float(25 * std::sin(elevation))};
            const d3d::D3DVECTOR target{float(-2 * std::cos(b)), float(-2 * std::sin(b)), 0};
            d3d::D3DMATRIX view;
            d3d::D3DXMatrixLookAtLH(&view, &eye, &target, &up);
            const d3d::D3DMATRIX to_screen = d3d::multiply(view, projection);
            for (int i = 0; i <= 24; ++i)
                for (int j = 0; j < 48; ++j) {
                    const double polar = 3.14159265 * i / 24, around = 3.14159265 * j / 24;
                    const d3d::D3DVECTOR p{float(radius * std::sin(polar) * std::cos(around)),
                                           float(radius * std::sin(polar) * std::sin(around)),
                                           float(radius * std::cos(polar))};
                    const auto clip = test_support::transform_point(p, to_screen);
                    const int x = int(std::floor((clip.x / clip.w + 1) * 512));
                    const int y = int(std::floor((1 - clip.y / clip.w) * 384));
                    for (const int dx : {-margin, 0, margin})
                        for (const int dy : {-margin, 0, margin}) {
                            ASSERT_TRUE(x + dx >= 0 && x + dx < 1024 && y + dy >= 0 && y + dy < 768);
                            ASSERT_EQ(frame.at(x + dx, y + dy), key)
                                << "texel " << x + dx << ", " << y + dy << " at azimuth " << azimuth
                                << ", elevation " << elevation;
                        }
                }
        }
}

// The key appears in one window and nowhere else: never in the border
// around the picture's edge, and along every row in one unbroken run.
TEST(FramePicture, KeyColourOnlyInTheSceneWindow) {
    const picture frame = load_picture(textures() / "frame.bmp");
    constexpr int border = 20;
    int key_rows = 0;
    for (int y = 0; y < frame.height; ++y) {
        int runs = 0;
        for (int x = 0; x < frame.width; ++x) {
            const bool is_key = frame.at(x, y) == key;
            if (is_key && (x == 0 || !(frame.at(x - 1, y) == key))) ++runs;
            if (x < border || y < border || x >= frame.width - border || y >= frame.height - border) {
                ASSERT_FALSE(is_key) << "texel " << x << ", " << y << " in the border";
            }
        }
        ASSERT_LE(runs, 1) << "row " << y;
        key_rows += runs;
    }
    EXPECT_GT(key_rows, 600);
}

struct tone {
    double mean = 0;         // over the whole picture, 0..255
    int most_coloured = 0;   // largest difference between two channels of a texel
};

tone measure(const picture& p) {
    tone t;
    double sum = 0;
    for (const rgb& c : p.texels) {
        sum += (c.r + c.g + c.b) / 3.0;
        t.most_coloured = std::max({t.most_coloured, std::abs(c.r - c.g), std::abs(c.g - c.b), std::abs(c.r - c.b)});
    }
    t.mean = sum / p.texels.size();
    return t;
}

TEST(CubiePictures, LoadAsLightGreyAndPulseBrighterFromFrame1To4) {
    double previous = 0;
    for (int frame = 0; frame <= 4; ++frame) {
        SCOPED_TRACE("wtbk" + std::to_string(frame));
        const picture p = load_picture(textures() / ("wtbk" + std::to_string(frame) + ".bmp"));
        ASSERT_EQ(p.width, p.height);
        EXPECT_GE(p.width, 128);
        const tone t = measure(p);
        // They multiply the side colours, so they stay grey.
        EXPECT_LE(t.most_coloured, 6);
        // Light enough that the side colours read, in the middle at least.
        const rgb middle = p.at(p.width / 2, p.height / 2);
        EXPECT_GE(middle.g, 150);
        // Each highlight frame visibly brighter than the one before; slot 0,
        // the plain look, darkest of all.
        if (frame > 0) {
            EXPECT_GE(t.mean, previous + 8) << "not brighter than frame " << frame - 1;
        }
        previous = t.mean;
    }
}

// The fixed texture coordinates give each half of a face half of the
// picture turned or mirrored one of several ways; a picture that is the same
// under every quarter turn and mirror shows whole and without a seam.
TEST(CubiePictures, AreTheSameUnderEveryTurnAndMirror) {
    for (int frame = 0; frame <= 4; ++frame) {
        SCOPED_TRACE("wtbk" + std::to_string(frame));
        const picture p = load_picture(textures() / ("wtbk" + std::to_string(frame) + ".bmp"));
        ASSERT_EQ(p.width, p.height);
        const int last = p.width - 1;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const rgb& c = p.at(x, y);
                ASSERT_EQ(p.at(last - x, y), c) << x << ", " << y;
                ASSERT_EQ(p.at(x, last - y), c) << x << ", " << y;
                ASSERT_EQ(p.at(y, x), c) << x << ", " << y;
            }
    }
}

// The desktop's icons carry alpha: the cube opaque in the middle, nothing
// in the corners or along the edges, and a soft rim between (part-covered
// texels on the way out from the middle to every side).
TEST(Icons, SeeThroughAroundAnOpaqueCubeWithSoftEdges) {
    for (const auto& [name, side] : {std::pair{"zarvo.bmp", 32}, std::pair{"zarvo-256.bmp", 256}}) {
        SCOPED_TRACE(name);
        const picture icon = load_picture(data_files::data_dir() / name);
        ASSERT_EQ(icon.width, side);
        ASSERT_EQ(icon.height, side);
        EXPECT_EQ(icon.bits_per_pixel, 32);
        const int last = side - 1, middle = side / 2;
        for (int i = 0; i < side; ++i) {
            EXPECT_EQ(icon.alpha(i, 0), 0) << i;
            EXPECT_EQ(icon.alpha(0, i), 0) << i;
            EXPECT_EQ(icon.alpha(last, i), 0) << i;
            EXPECT_EQ(icon.alpha(i, last), 0) << i;
        }
        EXPECT_EQ(icon.alpha(middle, middle), 255);
        // From the middle outwards in the four directions, some texel is
        // part-covered: the rim (and the shadow) fade out, with no hard cut.
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            bool soft = false;
            for (int x = middle, y = middle; x >= 0 && x < side && y >= 0 && y < side; x += dx, y += dy)
                soft = soft || (icon.alpha(x, y) > 0 && icon.alpha(x, y) < 255);
            EXPECT_TRUE(soft) << "no part-covered texel from the middle towards " << dx << ", " << dy;
        }
    }
}

// The window's icon, compiled into the program, is the small desktop icon:
// its colour where the icon is at least half covered, the key where it is
// not, and a cube's worth of each.
TEST(Icons, TheWindowIconIsTheSmallDesktopIconKeyedWhereSeeThrough) {
    const picture desktop = load_picture(data_files::data_dir() / "zarvo.bmp");
    const platform::window_icon window = platform::make_window_icon();
    ASSERT_EQ(desktop.width, platform::icon_size);
    const rgb keyed_colour{window.key_red, window.key_green, window.key_blue};
    int keyed = 0, shown = 0;
    for (int y = 0; y < platform::icon_size; ++y)
        for (int x = 0; x < platform::icon_size; ++x) {
            const std::size_t i = 3 * (static_cast<std::size_t>(y) * platform::icon_size + x);
            const rgb pixel{window.rgb[i], window.rgb[i + 1], window.rgb[i + 2]};
            if (desktop.alpha(x, y) < 128) {
                EXPECT_EQ(pixel, keyed_colour) << x << ", " << y;
                ++keyed;
            } else {
                EXPECT_EQ(pixel, desktop.at(x, y)) << x << ", " << y;
                EXPECT_NE(pixel, keyed_colour) << "an opaque pixel in the key's colour at " << x << ", " << y;
                ++shown;
            }
        }
    EXPECT_GT(shown, platform::icon_size * platform::icon_size / 3);
    EXPECT_GT(keyed, platform::icon_size * 4);
}

}  // namespace

// The picture loader: formats, colour key, scaling, reading ahead, and the
// failures of bad files, each naming the file.
#include "d3d/picture.hpp"
#include "d3d/picture_read_ahead.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "common/system.hpp"
#include "d3d/picture_texels.hpp"
#include "d3d/support.hpp"
#include "support/error.hpp"

namespace {

using namespace d3d;
using test_support::argb_of;
using test_support::temp_dir;
using test_support::texel_of;
using test_support::write_bmp;

// A 4x2 picture of distinct colours, blue (the frame's key) at (1, 0).
uint32_t sample(int x, int y) {
    // The values are chosen to sit near limits. 0xFF0000FE is one step from the blue key and must
    // not be taken for it; 0xFFF80408 becomes 0xF821 in R5G6B5, with the lowest bit of green and
    // blue set.
    static const uint32_t colours[2][4] = {{0xFF123456, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000},
                                           {0xFF80FF01, 0xFFF80408, 0xFF0000FE, 0xFF7F7F7F}};
    // Indexed by row first and without a range check: x must be 0 to 3 and y 0 or 1. Larger
    // pictures go through sample_wrapped.
    return colours[y][x];
}

// Repeats the 4x2 pattern, so a picture of any size can be written from it.
uint32_t sample_wrapped(int x, int y) { return sample(x % 4, y % 2); }

// Each channel keeps its top bits and alpha is dropped. 0xFF123456 gives red 0x12 >> 3 = 2, green
// 0x34 >> 2 = 13 and blue 0x56 >> 3 = 10, together 0x11AA.
uint16_t to_565(uint32_t argb) {  // truncating, as the conversion does
    return static_cast<uint16_t>(((argb >> 19) & 0x1F) << 11 | ((argb >> 10) & 0x3F) << 5 | ((argb >> 3) & 0x1F));
}

// One row of the format table. D3DFMT_UNKNOWN in asked leaves the choice to the loader, and a key
// of 0 means no key.
struct format_case {
    const char* name;
    uint32_t file_format;  // SDL format the BMP is saved from
    uint32_t asked;
    uint32_t key;
    uint32_t expected_format;
};

class picture_formats : public testing::TestWithParam<format_case> {};

// Loads the same picture from the file and from memory, compares the two, then checks each texel
// against what sample, the key and the format lead to.
TEST_P(picture_formats, give_the_format_and_texels_asked_for) {
    const format_case& c = GetParam();
    temp_dir dir;
    const std::string path = write_bmp(dir.file("p.bmp"), 4, 2, sample, c.file_format);
    // Default sizes keep the file's 4x2, so no scaling can blur the comparison.
    const picture_request request{D3DX_DEFAULT, D3DX_DEFAULT, c.asked, D3DX_FILTER_POINT, c.key};
    const picture p = load_picture(path, request);
    // The file's bytes in memory load the same.
    const auto bytes = test_support::read_bytes(path);
    const picture m = load_picture_from_memory(bytes.data(), bytes.size(), "p.bmp", request);
    EXPECT_EQ(m.format, p.format);
    EXPECT_EQ(m.texels, p.texels);
    // These checks stop the test on failure, because the loop below reads texels by this format
    // and size.
    ASSERT_EQ(p.format, c.expected_format);
    ASSERT_EQ(p.width, 4u);
    ASSERT_EQ(p.height, 2u);
    ASSERT_EQ(p.texels.size(), 4u * 2u * p.bytes_per_texel());
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << "texel " << x << "," << y);
            const uint32_t source = sample(static_cast<int>(x), static_cast<int>(y));
            // Alpha takes no part in the match. The key 0xFF000000 is not 0, so it is a key, and
            // it matches the black at (3, 0); a key of plain 0 would match nothing.
            const bool keyed = c.key != 0 && (source & 0xFFFFFF) == (c.key & 0xFFFFFF);
            // A keyed texel loses its colour as well as its alpha. In R5G6B5, which has no alpha,
            // it ends up as plain black.
            const uint32_t want = keyed ? 0u : source;
            if (p.format == D3DFMT_R5G6B5)
                EXPECT_EQ(texel_of(p, x, y), to_565(want));
            else
                EXPECT_EQ(argb_of(p, x, y), want);
        }
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores. Files of 8, 24 and 32 bits all come out as A8R8G8B8 when no format is asked for.
INSTANTIATE_TEST_SUITE_P(
    table, picture_formats,
    testing::Values(
        format_case{"own_24_bit", SDL_PIXELFORMAT_BGR24, D3DFMT_UNKNOWN, 0, D3DFMT_A8R8G8B8},
        format_case{"own_24_bit_keyed", SDL_PIXELFORMAT_BGR24, D3DFMT_UNKNOWN, 0x000000FF, D3DFMT_A8R8G8B8},
        format_case{"key_alpha_ignored", SDL_PIXELFORMAT_BGR24, D3DFMT_UNKNOWN, 0xFF0000FF, D3DFMT_A8R8G8B8},
        format_case{"key_black", SDL_PIXELFORMAT_BGR24, D3DFMT_UNKNOWN, 0xFF000000, D3DFMT_A8R8G8B8},
        format_case{"own_32_bit_alpha", SDL_PIXELFORMAT_ARGB8888, D3DFMT_UNKNOWN, 0, D3DFMT_A8R8G8B8},
        format_case{"own_8_bit", SDL_PIXELFORMAT_INDEX8, D3DFMT_UNKNOWN, 0, D3DFMT_A8R8G8B8},
        format_case{"r5g6b5", SDL_PIXELFORMAT_BGR24, D3DFMT_R5G6B5, 0, D3DFMT_R5G6B5},
        format_case{"r5g6b5_keyed", SDL_PIXELFORMAT_BGR24, D3DFMT_R5G6B5, 0x000000FF, D3DFMT_R5G6B5},
        format_case{"a8r8g8b8_from_8_bit", SDL_PIXELFORMAT_INDEX8, D3DFMT_A8R8G8B8, 0x00FFFFFF, D3DFMT_A8R8G8B8}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(picture, alpha_of_the_file_survives_and_the_key_clears_it) {
    temp_dir dir;
    // Red with alpha 0x80 beside blue with alpha 0x40, saved in a format that keeps alpha.
    const std::string path = write_bmp(
        dir.file("a.bmp"), 2, 1, [](int x, int) { return x ? 0x400000FFu : 0x80FF0000u; }, SDL_PIXELFORMAT_ARGB8888);
    const picture plain = load_picture(path, {D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, D3DX_FILTER_POINT, 0});
    EXPECT_EQ(argb_of(plain, 0, 0), 0x80FF0000u);
    EXPECT_EQ(argb_of(plain, 1, 0), 0x400000FFu);
    // The key 0xFF matches the blue despite its alpha of 0x40, and the whole texel becomes 0. The
    // red one keeps its alpha of 0x80.
    const picture keyed = load_picture(path, {D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, D3DX_FILTER_POINT, 0xFF});
    EXPECT_EQ(argb_of(keyed, 0, 0), 0x80FF0000u);
    EXPECT_EQ(argb_of(keyed, 1, 0), 0u);
}

// An unscaled keyed picture from a file of direct colour is converted and
// keyed in place, one from a palette through a picture of its own; both
// give the same texels, whatever the width (keyed texels at the row ends
// too, past the last group of four).
TEST(picture, direct_and_palette_files_key_alike_at_any_width) {
    // Column 6 is blue in each row, which puts a keyed texel at the end of all rows of the picture
    // 7 wide. The other colours stay within 24 bits, up to 0x102030 * 9 = 0x9121B0, so the alpha
    // of 0xFF is not disturbed.
    auto colour = [](int x, int y) { return (x * 3 + y) % 4 == 0 || x == 6 ? 0xFF0000FFu : 0xFF000000u | 0x102030u * (x + 1u); };
    const picture_request request{D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_A8R8G8B8, D3DX_FILTER_POINT, 0x000000FF};
    temp_dir dir;
    // Widths below, at and above four, most of them leaving a remainder after the last full group.
    for (int width : {1, 3, 4, 7, 9}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const picture direct = load_picture(write_bmp(dir.file("direct.bmp"), width, 3, colour), request);
        const picture indexed =
            load_picture(write_bmp(dir.file("indexed.bmp"), width, 3, colour, SDL_PIXELFORMAT_INDEX8), request);
        ASSERT_EQ(direct.format, D3DFMT_A8R8G8B8);
        ASSERT_EQ(direct.width, static_cast<uint32_t>(width));
        // Equality alone would also hold if both ways went wrong alike, so the loop below checks
        // the direct one against the source colours.
        EXPECT_EQ(direct.texels, indexed.texels);
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < direct.width; ++x) {
                const uint32_t source = colour(static_cast<int>(x), static_cast<int>(y));
                EXPECT_EQ(argb_of(direct, x, y), source == 0xFF0000FFu ? 0u : source) << x << "," << y;
            }
    }
}

// Columns alternating black and white, 256 wide: scaled to 128 a side, the
// nearest texel is always one colour, the linear filter mixes the two.
TEST(picture, scaling_down_follows_the_filter) {
    temp_dir dir;
    const std::string path =
        write_bmp(dir.file("stripes.bmp"), 256, 256, [](int x, int) { return x % 2 ? 0xFFFFFFFFu : 0xFF000000u; });
    const picture point = load_picture(path, {128, 128, D3DFMT_R5G6B5, D3DX_FILTER_POINT, 0});
    const picture linear = load_picture(path, {128, 128, D3DFMT_R5G6B5, D3DX_FILTER_LINEAR, 0});
    ASSERT_EQ(point.width, 128u);
    ASSERT_EQ(point.height, 128u);
    ASSERT_EQ(linear.width, 128u);
    const uint32_t first = texel_of(point, 0, 0);
    // Which of the two columns the point filter picks is left open. Halving steps by two source
    // columns, though, so whichever colour comes first must come everywhere.
    EXPECT_TRUE(first == 0x0000 || first == 0xFFFF) << first;
    // The odd step of 7 visits both even and odd columns without testing all 16384 texels.
    for (uint32_t y = 0; y < 128; y += 9)
        for (uint32_t x = 0; x < 128; x += 7) {
            EXPECT_EQ(texel_of(point, x, y), first) << x << "," << y;
            // An even mix lies near 0x80; the wide bounds leave room for the rounding of R5G6B5
            // and for the filter's exact weights.
            const uint32_t green = (argb_of(linear, x, y) >> 8) & 0xFF;
            EXPECT_GT(green, 0x40u) << x << "," << y;
            EXPECT_LT(green, 0xC0u) << x << "," << y;
        }
}

// A 2x2 picture scaled up to 128x128: nearest keeps four flat quadrants,
// linear makes a gradient between them.
TEST(picture, scaling_up_follows_the_filter) {
    temp_dir dir;
    const std::string path =
        write_bmp(dir.file("quad.bmp"), 2, 2, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u; });
    const picture point = load_picture(path, {128, 128, D3DFMT_R5G6B5, D3DX_FILTER_POINT, 0});
    const picture linear = load_picture(path, {128, 128, D3DFMT_R5G6B5, D3DX_FILTER_LINEAR, 0});
    size_t point_levels = 0, linear_grey = 0;
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 128; ++x) {
            // Each source texel covers a square of 64x64. At (100, 10) the sum is 1 + 0, odd, so
            // white is expected.
            const uint32_t expected = ((x / 64) + (y / 64)) % 2 ? 0xFFFF : 0x0000;
            // Adds 1 for a match, so a single check after the loop covers all texels without
            // printing a failure for each.
            point_levels += texel_of(point, x, y) == expected;
            const uint32_t v = texel_of(linear, x, y);
            // Counts the texels that are neither pure black nor pure white; a filter that only
            // copied would give none.
            linear_grey += v != 0x0000 && v != 0xFFFF;
        }
    EXPECT_EQ(point_levels, 128u * 128u);
    EXPECT_GT(linear_grey, 128u * 128u / 2);
    // A filter that wrapped round the edges would mix the opposite side into these corners.
    EXPECT_EQ(texel_of(linear, 0, 0), 0x0000);  // the corners keep their colours
    EXPECT_EQ(texel_of(linear, 127, 0), 0xFFFF);
}

TEST(picture, default_and_zero_sizes_keep_the_file_size) {
    temp_dir dir;
    const std::string path = write_bmp(dir.file("p.bmp"), 4, 2, sample);
    // Both values stand for the file's own side. The linear filter is asked for, yet nothing is
    // scaled.
    for (int32_t side : {D3DX_DEFAULT, 0}) {
        const picture p = load_picture(path, {side, side, D3DFMT_UNKNOWN, D3DX_FILTER_LINEAR, 0});
        EXPECT_EQ(p.width, 4u);
        EXPECT_EQ(p.height, 2u);
    }
}

TEST(picture, impossible_requests_are_invalid_calls) {
    temp_dir dir;
    const std::string path = write_bmp(dir.file("p.bmp"), 4, 2, sample);
    // The file is good and each request has one value out of place, so the error can only come
    // from that value. D3DX_DEFAULT is accepted as a size but not as a filter.
    const picture_request bad[] = {
        {D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_D16, D3DX_FILTER_POINT, 0},
        {D3DX_DEFAULT, D3DX_DEFAULT, 20, D3DX_FILTER_POINT, 0},  // R8G8B8
        {D3DX_DEFAULT, D3DX_DEFAULT, 25, D3DX_FILTER_POINT, 0},  // A1R5G5B5
        {D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, 9, 0},
        {D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, 1, 0},  // no filter
        {D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, static_cast<uint32_t>(D3DX_DEFAULT), 0},
    };
    for (const picture_request& r : bad) {
        SCOPED_TRACE(testing::Message() << "format " << r.format << " filter " << r.filter);
        try {
            load_picture(path, r);
            // Records the failure and goes on, so the remaining requests are still tried; FAIL
            // would leave the test.
            ADD_FAILURE() << "loaded";
        } catch (const support::error& e) {
            EXPECT_EQ(e.number(), D3DERR_INVALIDCALL);
        }
    }
}

// A read started ahead is matched by both file and request. Removing the files part-way tells a
// picture that was kept from one read at the time of the take.
TEST(picture, a_read_ahead_is_taken_once_and_only_for_its_own_request) {
    temp_dir dir;
    const std::string a = write_bmp(dir.file("a.bmp"), 4, 2, sample);
    const std::string b = write_bmp(dir.file("b.bmp"), 4, 2, sample_wrapped);
    const picture_request keyed{D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN, D3DX_FILTER_POINT, 0x000000FF};
    const picture_request plain{8, 4, D3DFMT_R5G6B5, D3DX_FILTER_LINEAR, 0};
    // Loaded directly and up front, since the files are deleted before the test ends.
    const picture expected_a = load_picture(a, keyed);
    const picture expected_b = load_picture(b, plain);

    picture_read_ahead ahead;
    ahead.start(a, keyed);
    ahead.start(b, plain);
    // Taken in another order than started, each is the picture its file and
    // request give.
    const picture got_b = ahead.take(b, plain);
    // Started first but taken second: the reads are found by what was asked, not by their order.
    const picture got_a = ahead.take(a, keyed);
    EXPECT_EQ(got_a.format, expected_a.format);
    EXPECT_EQ(got_a.width, expected_a.width);
    EXPECT_EQ(got_a.texels, expected_a.texels);
    EXPECT_EQ(got_b.format, D3DFMT_R5G6B5);
    EXPECT_EQ(got_b.texels, expected_b.texels);
    // Taken once: the next take reads the file, which is gone.
    std::filesystem::remove(a);
    // With nothing kept for this request, take reads the file itself and raises the error of a
    // missing one.
    EXPECT_THROW(ahead.take(a, keyed), support::error);

    // Another request of the same file is read then, not taken.
    ahead.start(b, keyed);
    // Started with the keyed request, asked for with the plain one. The result must be the scaled
    // R5G6B5 picture, and the keyed read is left over.
    const picture again = ahead.take(b, plain);
    EXPECT_EQ(again.format, D3DFMT_R5G6B5);
    EXPECT_EQ(again.texels, expected_b.texels);
    // Forgotten, what was left over is gone with the file.
    ahead.forget();
    std::filesystem::remove(b);
    // If the left-over keyed read had survived the forget, this would return it instead of
    // raising.
    EXPECT_THROW(ahead.take(b, keyed), support::error);
}

// A read that waits on something that never comes (a file system that
// stopped answering) cannot hold the program: the wait for it watches, and
// what the watch raises (the session's end) ends the wait, the take's and
// the forget's, and the reader is left behind without being waited for.
TEST(picture, the_wait_for_a_read_ahead_watches_and_a_raising_watch_ends_it) {
    // A type of its own, unrelated to support::error, so the expectations below can be met only by
    // what the watch raises.
    struct session_ended {};
    // Stands in for the file system that does not answer: the reader waits on it until set_value
    // at the end.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    const picture_request request{};
    int looks = 0;
    // Raises on every third look, so the take ends at look 3 and the forget at look 6. The watch
    // is shared by all picture waits and refers to the local looks, so it has to be cleared before
    // the test returns.
    watch_picture_waits([&looks] {
        if (++looks % 3 == 0) throw session_ended{};
    });
    {
        // Replaces the real loader, so the files named below need not exist. The future is
        // captured by value because the reader goes on after the read-ahead object is gone.
        picture_read_ahead ahead([released](const std::string&, const picture_request&) {
            released.wait();
            return picture{};
        });
        ahead.start("held.bmp", request);
        EXPECT_THROW(ahead.take("held.bmp", request), session_ended);
        EXPECT_EQ(looks, 3);
        ahead.start("next.bmp", request);
        EXPECT_THROW(ahead.forget(), session_ended);
        // Three more looks: the forget waited on its own read and was ended in the same way as the
        // take. The object is then destroyed with its reader still blocked; a destructor that
        // waited for it would hang the test here.
        EXPECT_EQ(looks, 6);
    }  // gone while its reader is still held
    watch_picture_waits({});
    // Comes after the object's end on purpose: the readers left behind can finish now, but not
    // before the destructor has shown that it does not wait.
    release.set_value();

    // A read that ends in its own time is taken, watched all along.
    int slow_looks = 0;
    watch_picture_waits([&slow_looks] { ++slow_looks; });
    picture_read_ahead ahead([](const std::string&, const picture_request&) {
        // Long enough for the waiting side to look at least once, which slow_looks checks.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        picture p;
        // A mark by which the test knows that the picture came from this reader.
        p.width = 7;
        return p;
    });
    ahead.start("slow.bmp", request);
    EXPECT_EQ(ahead.take("slow.bmp", request).width, 7u);
    EXPECT_GT(slow_looks, 0);
    ahead.start("slow.bmp", request);
    // Here the watch does not raise, so forgetting a read that is still running simply comes to
    // its normal end.
    ahead.forget();
    watch_picture_waits({});
}

TEST(picture, levels_count_the_chain) {
    // The larger side decides: 1024 halves ten times to reach 1, which makes 11 levels.
    EXPECT_EQ(texture_levels(D3DX_DEFAULT, 1024, 768), 11u);
    EXPECT_EQ(texture_levels(0, 128, 128), 8u);
    EXPECT_EQ(texture_levels(1, 128, 128), 1u);
    // More levels than the chain has are cut to its length: 4x2, 2x1, 1x1.
    EXPECT_EQ(texture_levels(20, 4, 2), 3u);
    EXPECT_EQ(texture_levels(D3DX_DEFAULT, 1, 1), 1u);
}

// Bad files, each made from a good one, each failing with the file's name.
struct bad_file_case {
    // spoil changes the good file at the path in place; says is a part of the message that must
    // appear, next to the file's name.
    const char* name;
    std::function<void(const std::string& path)> spoil;
    HRESULT code;
    const char* says;
};

class picture_bad_files : public testing::TestWithParam<bad_file_case> {};

// Spoilers: a 32-bit header field set to a value, the file cut to a length
// (negative: that many bytes off the end).
std::function<void(const std::string&)> set_u32(size_t at, uint32_t value) {
    // Captures by value, because the function returned is run long after this call has ended.
    return [=](const std::string& p) {
        auto b = test_support::read_bytes(p);
        test_support::put_u32(b, at, value);
        test_support::write_bytes(p, b);
    };
}
std::function<void(const std::string&)> cut_to(long length) {
    return [=](const std::string& p) {
        auto b = test_support::read_bytes(p);
        // cut_to(30) keeps the first 30 bytes, cut_to(-40) drops the last 40. A negative length
        // must not exceed the file's size, or the subtraction would wrap.
        b.resize(length >= 0 ? static_cast<size_t>(length) : b.size() - static_cast<size_t>(-length));
        test_support::write_bytes(p, b);
    };
}

// Takes each bad file through the three ways of loading: directly, read ahead and from memory. All
// must give the same code and the same explanation.
TEST_P(picture_bad_files, raise_an_error_naming_the_file) {
    const bad_file_case& c = GetParam();
    temp_dir dir;
    const std::string path = write_bmp(dir.file("bad.bmp"), 16, 8, sample_wrapped);
    c.spoil(path);
    const picture_request request{128, 128, D3DFMT_R5G6B5, D3DX_FILTER_LINEAR, 0};
    std::string said;
    try {
        load_picture(path, request);
        FAIL() << "loaded a bad file";
    } catch (const support::error& e) {
        EXPECT_EQ(e.number(), c.code);
        EXPECT_NE(e.text().find(path), std::string::npos) << e.text();
        EXPECT_NE(e.text().find(c.says), std::string::npos) << e.text();
        // Kept so that the read-ahead's message can be compared in full, not just for the parts
        // looked for here.
        said = e.text();
    }
    // Read ahead, it fails with the same error where it is taken.
    picture_read_ahead ahead;
    // Starting the read raises nothing even for a bad file; the error waits for the take.
    ahead.start(path, request);
    try {
        ahead.take(path, request);
        FAIL() << "took a bad file";
    } catch (const support::error& e) {
        EXPECT_EQ(e.number(), c.code);
        EXPECT_EQ(e.text(), said);
    }
    // The same bytes in memory fail the same way.
    if (!std::filesystem::is_regular_file(path)) return;
    // Reached only if the path is still a regular file, so the missing file and the folder end
    // before this. For the empty file size() is 0 and data() may be null, and the loader must
    // still answer with its own error.
    const auto bytes = test_support::read_bytes(path);
    try {
        load_picture_from_memory(bytes.data(), bytes.size(), "bad.bmp", request);
        FAIL() << "loaded bad bytes";
    } catch (const support::error& e) {
        EXPECT_EQ(e.number(), c.code);
        // There is no path here, so the name passed in is the one the message quotes.
        EXPECT_NE(e.text().find("\"bad.bmp\""), std::string::npos) << e.text();
        EXPECT_NE(e.text().find(c.says), std::string::npos) << e.text();
    }
}

// Offsets count from the start of the file: 10 is where the pixels begin, 14 the size of the info
// header, 18 the width, 22 the height, 28 the bits a pixel and 30 the compression. A negative
// height means rows stored from the top down, so the size limit has to hold for its magnitude as
// well.
INSTANTIATE_TEST_SUITE_P(
    table, picture_bad_files,
    testing::Values(bad_file_case{"missing", [](const std::string& p) { std::filesystem::remove(p); }, D3DERR_NOTFOUND,
                                  "no such file"},
                    bad_file_case{"folder",
                                  [](const std::string& p) {
                                      std::filesystem::remove(p);
                                      std::filesystem::create_directory(p);
                                  },
                                  D3DERR_NOTFOUND, "folder"},
                    bad_file_case{"empty", cut_to(0), D3DXERR_INVALIDDATA, "empty"},
                    bad_file_case{"not_a_bmp",
                                  [](const std::string& p) {
                                      test_support::write_bytes(p, {'\x89', 'P', 'N', 'G', '\r', '\n', 26, '\n', 0, 0});
                                  },
                                  D3DXERR_INVALIDDATA, "not a BMP"},
                    bad_file_case{"header_cut", cut_to(30), D3DXERR_INVALIDDATA, "truncated BMP header"},
                    bad_file_case{"pixels_cut", cut_to(-40), D3DXERR_INVALIDDATA, "truncated"},
                    bad_file_case{"header_size_corrupt", set_u32(14, 7), D3DXERR_INVALIDDATA, "corrupt BMP header"},
                    bad_file_case{"enormous_width", set_u32(18, 100000), D3DXERR_INVALIDDATA, "more than 16384"},
                    bad_file_case{"enormous_height_top_down", set_u32(22, static_cast<uint32_t>(-2000000000)),
                                  D3DXERR_INVALIDDATA, "more than 16384"},
                    bad_file_case{"zero_width", set_u32(18, 0), D3DXERR_INVALIDDATA, "corrupt BMP header"},
                    bad_file_case{"bad_depth", set_u32(28, 13), D3DXERR_INVALIDDATA, "bits a pixel"},
                    bad_file_case{"compression_corrupt", set_u32(30, 77), D3DXERR_INVALIDDATA, "compression 77"},
                    bad_file_case{"run_length_on_24_bits", set_u32(30, 1), D3DXERR_INVALIDDATA, "cannot be read"},
                    bad_file_case{"pixels_past_the_end", set_u32(10, 100000), D3DXERR_INVALIDDATA, "truncated"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(picture, an_unreadable_file_names_the_cause) {
    // Some accounts, such as root, can read a file whatever its permissions say; the test would
    // then find no error to check.
    if (const auto why = test_support::why_permissions_do_not_stop_reading()) GTEST_SKIP() << *why;
    temp_dir dir;
    const std::string path = write_bmp(dir.file("locked.bmp"), 4, 2, sample);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    try {
        load_picture(path, {});
        FAIL() << "loaded an unreadable file";
    } catch (const support::error& e) {
        // The same code as for a missing file, so the system's own reason in the text is what
        // tells the two apart.
        EXPECT_EQ(e.number(), D3DERR_NOTFOUND);
        EXPECT_NE(e.text().find(path), std::string::npos);
        EXPECT_NE(e.text().find("Permission denied"), std::string::npos) << e.text();
    }
}

}  // namespace

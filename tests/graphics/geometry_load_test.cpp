// Loading cube.dat and the buffers made from it, on the headless twins: what
// the records hold, how the file may be laid out, and what a bad file says.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/bits.hpp"
#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "model/flash_rotate.hpp"
#include "harness/headless_game.hpp"

namespace {

using geometry_data::cube_vertex;
using geometry_data::cube_vertices;

// A cube.dat whose every value tells where it stands: record r = 36c + v.
struct record_values {
    // The decimal texts that go into the file, next to the numbers below that the loader must make
    // of them. Both come from `record_of`, so a test can compare a loaded record with its source
    // exactly, without a tolerance.
    std::string x, y, z, colour;
    float fx, fy, fz;
    uint32_t diffuse;
};

// Each coordinate is a binary fraction that its text spells out in full, so parsing must give back
// the same bits: 1/64 is 0.015625, six decimals. For c = 2, v = 3 the record number is 75 and the
// texts are "2.046875", "-1.50" and "-15.5". Changing a step or a precision here can make the text
// round and break the exact comparisons.
record_values record_of(int c, int v) {
    const int r = 36 * c + v;
    record_values rv;
    rv.fx = static_cast<float>(c + v / 64.0);
    rv.fy = static_cast<float>(-0.25 * c - 1.0);
    rv.fz = static_cast<float>(1.5 * v - 20.0);
    // The product wraps modulo 2^32. As the multiplier is odd, different records get different
    // colours, so a swapped or repeated record shows.
    rv.diffuse = static_cast<uint32_t>(r) * 2654435761u;
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", rv.fx);
    rv.x = text;
    std::snprintf(text, sizeof text, "%.2f", rv.fy);
    rv.y = text;
    std::snprintf(text, sizeof text, "%.1f", rv.fz);
    rv.z = text;
    // Written as a signed number because the loader refuses colours above 2147483647. Record 1 has
    // diffuse 2654435761 and so stands in the file as -1640531535.
    rv.colour = std::to_string(static_cast<int32_t>(rv.diffuse));
    return rv;
}

// The 3,888 values, laid out by `layout` from the four texts of a record.
std::string cube_text(const std::function<std::string(const record_values&)>& layout) {
    // Vertices run fastest, then cubies, which is the order the loader fills its records in. 27
    // cubies of 36 vertices with 4 values each make the 3,888.
    std::string text;
    for (int c = 0; c < 27; ++c)
        for (int v = 0; v < 36; ++v) text += layout(record_of(c, v));
    return text;
}

// One record to a line, so record number and line number agree.
std::string comma_lines(const record_values& r) { return r.x + ", " + r.y + ", " + r.z + ", " + r.colour + "\n"; }

class GeometryLoad : public ::testing::Test {
protected:
    harness::scene_dir data{ZARVO_DATA_DIR};

    // Runs the game over cube.dat with this text to its first frame (or to
    // its failed set-up) and answers the exit status.
    int load(const std::string& text, harness::headless_game& game) {
        data.write("cube.dat", text);
        return game.run_frames(1);
    }

    // Copies the whole array, spare slots included: 37 slots for each of 28 cubies. A copy is
    // needed because the next load writes into the same global array.
    std::vector<uint8_t> records_bytes() const {
        std::vector<uint8_t> bytes(sizeof(cube_vertex) * 37 * 28);
        std::memcpy(bytes.data(), cube_vertices.data(), bytes.size());
        return bytes;
    }
};

// The text added after the last value could not be parsed as numbers, so reading on past value
// 3,888 would fail the load instead of passing unnoticed.
TEST_F(GeometryLoad, ReadsTheRecordsWithTheirTextureCoordinatesAndNothingPastThem) {
    harness::headless_game game(data.path());
    // Anything after the 3,888th value is not read.
    ASSERT_EQ(load(cube_text(comma_lines) + "not read: , abc,, 1e999 \"x\"\n", game), 0) << game.error_output();

    // (tu, tv) by vertex index, the same for every cubie.
    const float tu[4] = {0.0f, 0.0f, -1.0f, -1.0f};
    // The pairs repeat every four vertices, not every six: vertex 5 takes entry 1, which is (0,
    // -1).
    const float tv[4] = {0.0f, -1.0f, 0.0f, -1.0f};
    for (int c = 0; c < 27; ++c) {
        for (int v = 0; v < 36; ++v) {
            SCOPED_TRACE("cubie " + std::to_string(c) + " vertex " + std::to_string(v));
            const record_values want = record_of(c, v);
            const cube_vertex& got = cube_vertices(v, c);
            EXPECT_EQ(got.x, want.fx);
            EXPECT_EQ(got.y, want.fy);
            EXPECT_EQ(got.z, want.fz);
            EXPECT_EQ(got.diffuse, want.diffuse);
            EXPECT_EQ(got.specular, 0u);
            // Compares bits, since 0.0f == -0.0f would let a zero of the wrong sign through.
            EXPECT_EQ(zarvo_test::bit_cast<uint32_t>(got.tu), zarvo_test::bit_cast<uint32_t>(tu[v % 4]));
            EXPECT_EQ(zarvo_test::bit_cast<uint32_t>(got.tv), zarvo_test::bit_cast<uint32_t>(tv[v % 4]));
        }
        // Only shows that the spare slot equals that of cubie 27; the loop over cubie 27 below
        // then shows that this one is zero.
        EXPECT_EQ(std::memcmp(&cube_vertices(36, c), &cube_vertices(36, 27), sizeof(cube_vertex)), 0);
    }
    // Slot 36 of every cubie and the whole of cubie 27 stay zero.
    const cube_vertex zero{};
    for (int v = 0; v < 37; ++v) EXPECT_EQ(std::memcmp(&cube_vertices(v, 27), &zero, sizeof zero), 0) << v;

    // Each cubie's buffer holds its 36 records; the overlay's holds the
    // quad's five records and zeros after them.
    auto& rec = game.device();
    for (int c = 0; c < 27; ++c) {
        const auto& bytes = rec.buffer_bytes(rec.id_of(initialize::cubie_buffers[c]));
        // 36 records of 28 bytes; the spare 37th slot does not go into the buffer. The size is
        // asserted first so that the comparison below cannot run past the end of the bytes.
        ASSERT_EQ(bytes.size(), 1008u);
        EXPECT_EQ(std::memcmp(bytes.data(), &cube_vertices(0, c), 1008), 0) << c;
    }
    const auto& overlay = rec.buffer_bytes(rec.id_of(initialize::overlay_buffer));
    // Room for six records of 32 bytes. The array has five, 160 bytes, which leaves the last 32 to
    // be checked as zeros.
    ASSERT_EQ(overlay.size(), 192u);
    EXPECT_EQ(std::memcmp(overlay.data(), geometry_data::overlay_vertices.data(), 160), 0);
    EXPECT_EQ(std::vector<uint8_t>(overlay.begin() + 160, overlay.end()), std::vector<uint8_t>(32, 0));
}

TEST_F(GeometryLoad, BuildsTheOverlayQuadOverTheWholeBackBuffer) {
    harness::headless_game game(data.path());
    ASSERT_EQ(game.run_frames(1), 0);
    struct row {
        float sx, sy, tu, tv;
    };
    // Top left, bottom left, top right, bottom right: the order in which a triangle strip covers
    // the rectangle with two triangles.
    const row rows[4] = {{0, 0, 0, 0}, {0, 768, 0, 1}, {1024, 0, 1, 0}, {1024, 768, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& s = geometry_data::overlay_vertices[i];
        EXPECT_EQ(std::make_tuple(s.sx, s.sy, s.sz, s.rhw, s.diffuse, s.specular, s.tu, s.tv),
                  std::make_tuple(rows[i].sx, rows[i].sy, 0.0f, 1.0f, 0x00FFFFFFu, 0u, rows[i].tu, rows[i].tv));
    }
    // The quad needs four corners; the fifth record of the array stays zero.
    const geometry_data::screen_vertex zero{};
    EXPECT_EQ(std::memcmp(&geometry_data::overlay_vertices[4], &zero, sizeof zero), 0);
}

TEST_F(GeometryLoad, CommasBlanksAndLineBreaksInAnyMixGiveTheSameRecords) {
    std::vector<uint8_t> reference;
    {
        // The inner block ends this game before the loop below starts the next one, as all of them
        // fill the same global records.
        harness::headless_game game(data.path());
        ASSERT_EQ(load(cube_text(comma_lines), game), 0);
        reference = records_bytes();
    }
    // Each layout ends its record with a separator too, because `cube_text` joins the records
    // directly and the colour would otherwise run into the next x.
    const std::pair<const char*, std::function<std::string(const record_values&)>> layouts[] = {
        {"blanks on one line", [](const record_values& r) { return r.x + " " + r.y + " " + r.z + " " + r.colour + " "; }},
        {"one per line", [](const record_values& r) { return r.x + "\n" + r.y + "\n" + r.z + "\n" + r.colour + "\n"; }},
        {"commas only", [](const record_values& r) { return r.x + "," + r.y + "," + r.z + "," + r.colour + ","; }},
        {"mixed, CR LF and tabs",
         [](const record_values& r) { return r.x + "\t" + r.y + " ,\r\n" + r.z + ",  " + r.colour + "\r\n\r\n"; }},
    };
    for (const auto& [name, layout] : layouts) {
        SCOPED_TRACE(name);
        harness::headless_game game(data.path());
        ASSERT_EQ(load(cube_text(layout), game), 0) << game.error_output();
        EXPECT_EQ(records_bytes(), reference);
    }
}

TEST_F(GeometryLoad, ResetsThePositionMapToTheIdentityThenSelectsTheSlice) {
    harness::headless_game game(data.path());
    // 5 and 27 share no factor, so this is a true permutation, and only position 0 keeps its own
    // number (1 goes to 5, 6 goes to 3). A reset left out, or a slice picked before it, would
    // therefore show.
    for (int p = 0; p < 27; ++p) flash_rotate::position_map[p] = static_cast<uint8_t>((p * 5) % 27);
    ASSERT_EQ(game.run_frames(1), 0);
    for (int p = 0; p < 27; ++p) EXPECT_EQ(flash_rotate::position_map[p], p);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(flash_rotate::slice_cubies[i], i);
    EXPECT_EQ(flash_rotate::slice_cubies[9], 0);
}

TEST_F(GeometryLoad, PumpsWindowEventsOnceAfterEveryVertex) {
    harness::headless_game game(data.path());
    int64_t pumps_while_reading = 0;
    // Counts only the pumps between the making of the device and that of the first vertex buffer,
    // the stretch in which cube.dat is read. The handler has to be set before the run starts.
    game.on_pump([&](int64_t) {
        if (game.device().live_devices() == 1 && game.device().count("CreateVertexBuffer") == 0) ++pumps_while_reading;
    });
    ASSERT_EQ(game.run_frames(1), 0);
    // 27 * 36 = 972, one pump for each vertex and not for each value.
    EXPECT_EQ(pumps_while_reading, 972);
}

// What a bad cube.dat says: the file, where the value stands and what was
// wrong with it.
struct bad_file {
    const char* name;
    std::string text;
    // The message from after the file's path up to, but without, the closing line break.
    std::string says;
};

// `record` and `field` count from 0, with fields in the order x, y, z, colour. The value goes in
// as it is, so an empty one leaves two commas with just a blank between them.
std::string with_value(int record, int field, const std::string& value) {
    int r = 0;
    return cube_text([&](const record_values& rv) {
        std::string f[4] = {rv.x, rv.y, rv.z, rv.colour};
        // `r` moves on with each record laid out, whether replaced or not, and so depends on
        // `cube_text` asking for the records in file order.
        if (r++ == record) f[field] = value;
        return f[0] + ", " + f[1] + ", " + f[2] + ", " + f[3] + "\n";
    });
}

TEST_F(GeometryLoad, ABadFileFailsTheSetUpNamingTheFileTheValueAndTheFault) {
    const std::string path = (data.path() / "cube.dat").string();
    const bad_file cases[] = {
        {"coordinate too large", with_value(4, 0, "1e39"),
         "line 5, record 5 (cubie 0, vertex 4), field x: \"1e39\" does not fit a 32-bit float"},
        {"colour above the signed range", with_value(40, 3, "4294967295"),
         "line 41, record 41 (cubie 1, vertex 4), field colour: \"4294967295\" lies outside the signed 32-bit "
         "range of a colour"},
        {"empty value between two commas", with_value(971, 2, ""),
         "line 972, record 972 (cubie 26, vertex 35), field z: \"\" is not a number"},
        {"not finite", with_value(0, 1, "inf"), "line 1, record 1 (cubie 0, vertex 0), field y: \"inf\" is not a number"},
        {"quoted", with_value(1, 0, "\"1.5\""), "line 2, record 2 (cubie 0, vertex 1), field x: \"\"1.5\"\" is not a number"},
        {"empty file", "", "ends after 0 of the 3888 values, before record 1 (cubie 0, vertex 0), field x"},
    };
    for (const bad_file& c : cases) {
        SCOPED_TRACE(c.name);
        harness::headless_game game(data.path());
        EXPECT_EQ(load(c.text, game), 1);
        // Compares the whole output, so a second message or a missing line break fails as well.
        EXPECT_EQ(game.error_output(), "zarvo: cannot start: " + path + ": " + c.says + "\n");
        EXPECT_EQ(game.frames(), 0);
    }
}

TEST_F(GeometryLoad, ABufferThatCannotBeMadeIsNamed) {
    harness::headless_game game(data.path());
    // The fourth buffer asked for is the one that fails, and cubies count from 0, hence cubie 3 in
    // the message.
    game.device().fail("CreateVertexBuffer", d3d::D3DERR_OUTOFVIDEOMEMORY, 4);
    EXPECT_EQ(game.run(), 1);
    EXPECT_NE(game.error_output().find("cannot make cubie 3's vertex buffer"), std::string::npos) << game.error_output();
    // Set-up stops at the failed buffer, before any texture is loaded.
    EXPECT_EQ(game.device().count("CreateTextureFromFileEx"), 0u);
}

}  // namespace

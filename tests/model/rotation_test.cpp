// Turning a slice step by step: where its vertices go, alone and together
// with the quarter-turn commit, and what they leave alone.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "common/bits.hpp"
#include "cube_geometry.hpp"
#include "device_fixture.hpp"
#include "model_fixture.hpp"

namespace model_test {
namespace {

// Turns the vertices in geometry_data::cube_vertices step by step and checks them against exact
// quarter turns, saved copies and the position map. Each test selects a slice before stepping it,
// since the selection fixes the nine cubies and the step angle. Ten steps of pi / 20 make a
// quarter turn, and the commit then records in the map where the cubies have gone. Vertices and
// map are separate state, so steps and commit must use the same slice and direction to stay in
// agreement. Copies of the vertex array taken before stepping show what had to stay as it was.
class rotation : public device_fixture {
protected:
    // Every cubie at the place of the position that the map gives it, as the
    // box it was made: same centre, same extent along each axis.
    static void expect_every_cubie_in_place(double tolerance) {
        for (int p = 0; p < 27; ++p) {
            // The loop runs over positions, so the cubie is looked up first and then measured
            // against the place of p, not against its own home.
            const int n = flash_rotate::position_map[p];
            SCOPED_TRACE(::testing::Message() << "position " << p << " cubie " << n);
            const point want = place_of(p);
            const point got = centre_of(n);
            EXPECT_NEAR(got.x, want.x, tolerance);
            EXPECT_NEAR(got.y, want.y, tolerance);
            EXPECT_NEAR(got.z, want.z, tolerance);
            // The centre alone would not show a cubie left tilted. A box turned 45 degrees about
            // its own centre keeps that centre but reaches about 1.41 times the half size along
            // two axes.
            const extent e = extent_of(n);
            EXPECT_NEAR(e.low.x, want.x - box_half_size, tolerance);
            EXPECT_NEAR(e.high.x, want.x + box_half_size, tolerance);
            EXPECT_NEAR(e.low.y, want.y - box_half_size, tolerance);
            EXPECT_NEAR(e.high.y, want.y + box_half_size, tolerance);
            EXPECT_NEAR(e.low.z, want.z - box_half_size, tolerance);
            EXPECT_NEAR(e.high.z, want.z + box_half_size, tolerance);
        }
    }

    // Cubies outside the slice, slot 36, cubie 27 byte for byte; the colours
    // and texture coordinates of every record.
    static void expect_untouched_outside_positions(const vertex_store& before) {
        for (int c = 0; c < 28; ++c) {
            for (int v = 0; v < 37; ++v) {
                const geometry_data::cube_vertex& now = geometry_data::cube_vertices(v, c);
                const geometry_data::cube_vertex& was = before(v, c);
                // in_slice gets no slice number, so this has to run before another slice is
                // selected. A failed ASSERT leaves only this helper, which limits the output to
                // the first of up to 1036 records that differs.
                if (c == 27 || v == 36 || !in_slice(c))
                    ASSERT_TRUE(same_bytes(now, was)) << "record (" << v << ", " << c << ") changed";
                else
                    ASSERT_TRUE(same_look(now, was)) << "colour or texture of (" << v << ", " << c << ") changed";
            }
        }
    }
};

TEST_F(rotation, ten_steps_and_the_commit_leave_every_cubie_at_its_new_position) {
    for (int16_t s = 0; s < 9; ++s) {
        for (int16_t d : {+1, -1}) {
            SCOPED_TRACE(::testing::Message() << "slice " << s << " direction " << d);
            // The pass before left both the vertices turned and the map changed, so both are put
            // back. Restoring only one would set them at odds, and the selection must come after
            // the map because it reads it.
            load_boxes();
            set_identity_map();
            select(s);
            const vertex_store before = geometry_data::cube_vertices;
            for (int k = 0; k < 10; ++k) step(s, d);
            // The sign must be that of the steps. For slice 0 and +1 the steps carry cubie 2 to
            // the place of position 0, and the commit writes 2 there.
            flash_rotate::commit_quarter_turn(d);
            // If steps and commit both did nothing, every box would still be at home under an
            // identity map and the place check would pass.
            ASSERT_NE(position_map_values(), identity_values());
            expect_every_cubie_in_place(1e-5);
            expect_untouched_outside_positions(before);
        }
    }
}

TEST_F(rotation, a_run_of_turns_on_every_axis_keeps_the_puzzle_whole) {
    struct turn {
        int16_t slice, direction;
    };
    // Each slice is turned both ways, and turns about other axes come between a turn and its
    // reverse, so they do not simply cancel.
    const std::vector<turn> turns = {
        {0, 1}, {3, 1}, {6, -1}, {1, -1}, {4, 1}, {8, 1}, {2, 1}, {5, -1}, {7, 1}, {0, -1},
        {6, 1}, {3, -1}, {4, -1}, {7, -1}, {1, 1}, {8, -1}, {5, 1}, {2, -1}, {0, 1}, {6, 1},
    };
    for (const turn& t : turns) {
        SCOPED_TRACE(::testing::Message() << "after turning slice " << t.slice << " by " << t.direction);
        // The list must be read again for each turn, as earlier commits have moved cubies. After
        // the first turn position 0 holds cubie 2, so slice 3 now starts with cubie 2 and not
        // cubie 0.
        select(t.slice);
        for (int k = 0; k < 10; ++k) step(t.slice, t.direction);
        flash_rotate::commit_quarter_turn(t.direction);
        // Nothing is reloaded between turns, so the rounding of up to 200 steps adds up. That is
        // why the tolerance is ten times that of the single-turn test.
        expect_every_cubie_in_place(1e-4);
    }
    EXPECT_NE(position_map_values(), identity_values());
}

TEST_F(rotation, ten_steps_forward_are_a_quarter_turn_about_the_slice_axis) {
    // (x, y, z) goes to (x, z, -y) about x, (z, y, -x) about y, (y, -x, z) about z.
    for (int16_t s = 0; s < 9; ++s) {
        SCOPED_TRACE(::testing::Message() << "slice " << s);
        // No commit is made in this test, so the map stays the same between passes and only the
        // vertices need reloading.
        load_boxes();
        select(s);
        const vertex_store before = geometry_data::cube_vertices;
        for (int k = 0; k < 10; ++k) step(s, 1);
        for (int i = 0; i < 9; ++i) {
            const int n = flash_rotate::slice_cubies[i];
            for (int v = 0; v < 36; ++v) {
                const geometry_data::cube_vertex& was = before(v, n);
                const geometry_data::cube_vertex& now = geometry_data::cube_vertices(v, n);
                point want{};
                float kept_was = 0, kept_now = 0;  // the coordinate along the axis
                // The point (1, 2, 3) should end at (1, 3, -2) for slices 0 to 2, at (3, 2, -1)
                // for 3 to 5 and at (2, -1, 3) for 6 to 8.
                if (s < 3) {
                    want = {was.x, was.z, -was.y};
                    kept_was = was.x, kept_now = now.x;
                } else if (s < 6) {
                    want = {was.z, was.y, -was.x};
                    kept_was = was.y, kept_now = now.y;
                } else {
                    want = {was.y, -was.x, was.z};
                    kept_was = was.z, kept_now = now.z;
                }
                ASSERT_NEAR(now.x, want.x, 1e-5) << "vertex " << v << " of cubie " << n;
                ASSERT_NEAR(now.y, want.y, 1e-5) << "vertex " << v << " of cubie " << n;
                ASSERT_NEAR(now.z, want.z, 1e-5) << "vertex " << v << " of cubie " << n;
                // The coordinate along the axis has no part in the rotation, so it must keep its
                // exact bits and not merely come close.
                ASSERT_EQ(bits(kept_now), bits(kept_was)) << "vertex " << v << " of cubie " << n;
            }
        }
        expect_untouched_outside_positions(before);
    }
}

TEST_F(rotation, steps_are_worked_in_double_and_stored_to_float_bit_for_bit) {
    // Expected bits worked out separately: sines and cosines in double of the
    // float angle (float pi / 20 times the factor), the products and sums in
    // double, each step's result rounded to float. Working in float instead
    // gives other bits in all but the rare row.
    struct row {
        int16_t slice, sign;
        int steps;
        // Coordinates x, y, z as float bit patterns.
        std::array<uint32_t, 3> start, end;
    };
    // 0x4039999A is 2.9f. One step about x takes y to 2.9 * (cos + sin), about 3.318, and z to 2.9
    // * (cos - sin), about 2.411. After ten steps a coordinate may end one unit off, as 0x40399999
    // does, because each step rounds again.
    const std::vector<row> rows = {
        {0, +1, 1, {0x4039999A, 0x4039999A, 0x4039999A}, {0x4039999A, 0x40545965, 0x401A47DD}},
        {0, +1, 10, {0x4039999A, 0x4039999A, 0x4039999A}, {0x4039999A, 0x40399999, 0xC039999A}},
        {0, +1, 10, {0x3F9E0610, 0xC02DF84D, 0x3F13C361}, {0x3F9E0610, 0x3F13C364, 0x402DF84D}},
        {0, -1, 10, {0x4039999A, 0x4039999A, 0x4039999A}, {0x4039999A, 0xC039999A, 0x40399999}},
        {0, -1, 10, {0x3F9E0610, 0xC02DF84D, 0x3F13C361}, {0x3F9E0610, 0xBF13C35E, 0xC02DF84C}},
        {3, +1, 1, {0x4039999A, 0x4039999A, 0x4039999A}, {0x40545965, 0x4039999A, 0x401A47DD}},
        {3, +1, 10, {0x4039999A, 0x4039999A, 0x4039999A}, {0x40399999, 0x4039999A, 0xC039999A}},
        {3, +1, 10, {0xBF8CCCCD, 0x4039999A, 0x3F666666}, {0x3F666666, 0x4039999A, 0x3F8CCCCC}},
        {3, -1, 10, {0x4039999A, 0x4039999A, 0x4039999A}, {0xC039999A, 0x4039999A, 0x40399999}},
        {3, -1, 10, {0xBF8CCCCD, 0x4039999A, 0x3F666666}, {0xBF666667, 0x4039999A, 0xBF8CCCCE}},
        {6, +1, 1, {0x4039999A, 0x4039999A, 0x4039999A}, {0x40545965, 0x401A47DD, 0x4039999A}},
        {6, +1, 10, {0x4039999A, 0x4039999A, 0x4039999A}, {0x40399999, 0xC039999A, 0x4039999A}},
        {6, +1, 10, {0x3F9E0610, 0xC02DF84D, 0x3F13C361}, {0xC02DF84E, 0xBF9E060D, 0x3F13C361}},
        {6, -1, 10, {0x4039999A, 0x4039999A, 0x4039999A}, {0xC039999A, 0x40399999, 0x4039999A}},
        {6, -1, 10, {0x3F9E0610, 0xC02DF84D, 0x3F13C361}, {0x402DF84B, 0x3F9E0610, 0x3F13C361}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "slice " << r.slice << " sign " << r.sign << ", " << r.steps
                                          << " steps from " << std::hex << r.start[0] << " " << r.start[1] << " "
                                          << r.start[2]);
        load_boxes();
        select(r.slice);
        // Bound after the selection, since that fills slice_cubies. It is a reference into the
        // array, so it shows the turned values after the steps.
        geometry_data::cube_vertex& probe = geometry_data::cube_vertices(5, flash_rotate::slice_cubies[4]);
        probe.x = zarvo_test::bit_cast<float>(r.start[0]);
        probe.y = zarvo_test::bit_cast<float>(r.start[1]);
        probe.z = zarvo_test::bit_cast<float>(r.start[2]);
        for (int k = 0; k < r.steps; ++k) step(r.slice, r.sign);
        EXPECT_EQ((std::array<uint32_t, 3>{bits(probe.x), bits(probe.y), bits(probe.z)}), r.end);
    }
}

TEST_F(rotation, a_step_and_its_opposite_bring_the_vertices_back) {
    for (int16_t s = 0; s < 9; ++s) {
        for (int16_t first : {+1, -1}) {
            SCOPED_TRACE(::testing::Message() << "slice " << s << " first step " << first);
            load_boxes();
            select(s);
            const vertex_store before = geometry_data::cube_vertices;
            step(s, first);
            // The step must have moved something, or coming back proves nothing.
            ASSERT_FALSE(same_bytes(geometry_data::cube_vertices(0, flash_rotate::slice_cubies[0]),
                                    before(0, flash_rotate::slice_cubies[0])));
            step(s, static_cast<int16_t>(-first));
            // All 27 cubies are compared, so a step that disturbed one outside the slice would be
            // caught too.
            for (int c = 0; c < 27; ++c) {
                for (int v = 0; v < 36; ++v) {
                    const geometry_data::cube_vertex& now = geometry_data::cube_vertices(v, c);
                    const geometry_data::cube_vertex& was = before(v, c);
                    // Both steps round to float, so exact bits cannot be asked for. Between 2 and
                    // 4 floats lie about 2.4e-7 apart, which makes this tolerance roughly four
                    // units there.
                    ASSERT_NEAR(now.x, was.x, 1e-6) << "vertex " << v << " of cubie " << c;
                    ASSERT_NEAR(now.y, was.y, 1e-6) << "vertex " << v << " of cubie " << c;
                    ASSERT_NEAR(now.z, was.z, 1e-6) << "vertex " << v << " of cubie " << c;
                }
            }
        }
    }
}

TEST_F(rotation, the_factors_in_the_inactive_places_change_nothing) {
    // Inactive pairs tried against the game's (1, 1), over boxes whose first
    // vertices carry a negative zero on each axis in turn.
    const std::vector<std::array<int16_t, 2>> inactive = {{-1, 5}, {0, 0}, {-32768, 32767}, {-1, -1}, {7, -3}};
    // The other two angles are zero, and a factor of -1 would make such an angle -0. If it went
    // through the rotation formulas, its sign could reach a coordinate that is itself zero. Since
    // -0 equals +0 in a float comparison, the results are compared as bytes.
    auto load_with_zeros = [] {
        load_boxes();
        for (int c = 0; c < 27; ++c) {
            geometry_data::cube_vertices(0, c).x = -0.0f;
            geometry_data::cube_vertices(1, c).y = -0.0f;
            geometry_data::cube_vertices(2, c).z = -0.0f;
        }
    };
    for (int16_t s = 0; s < 9; ++s) {
        for (int16_t sign : {+1, -1}) {
            load_with_zeros();
            select(s);
            for (int k = 0; k < 3; ++k) step(s, sign);
            // Made with the default factors of step, from the same start and with the same number
            // of steps as the runs below.
            const vertex_store reference = geometry_data::cube_vertices;
            for (const auto& [u, w] : inactive) {
                SCOPED_TRACE(::testing::Message() << "slice " << s << " sign " << sign << " inactive " << u << ", " << w);
                // Each pair must start from the same vertices as the reference. The selection is
                // not repeated, because the map it was read from has not changed.
                load_with_zeros();
                for (int k = 0; k < 3; ++k) step(s, sign, u, w);
                for (int c = 0; c < 28; ++c)
                    for (int v = 0; v < 37; ++v)
                        ASSERT_TRUE(same_bytes(geometry_data::cube_vertices(v, c), reference(v, c)))
                            << "record (" << v << ", " << c << ")";
            }
        }
    }
}

TEST_F(rotation, a_factor_of_zero_rotates_nothing) {
    for (int16_t s = 0; s < 9; ++s) {
        SCOPED_TRACE(::testing::Message() << "slice " << s);
        select(s);
        const vertex_store before = geometry_data::cube_vertices;
        // The angle becomes zero, so sine is 0 and cosine 1, and the records must come out byte
        // for byte the same. The cubie buffers are still made again, which the step_buffers tests
        // check.
        step(s, 0);
        for (int c = 0; c < 28; ++c)
            for (int v = 0; v < 37; ++v)
                ASSERT_TRUE(same_bytes(geometry_data::cube_vertices(v, c), before(v, c)))
                    << "record (" << v << ", " << c << ")";
    }
}

}  // namespace
}  // namespace model_test

// What a rotation step asks of the device: nine new cubie buffers, each
// filled once from the turned cubie, and what a failing creation leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "device_fixture.hpp"
#include "support/error.hpp"

namespace model_test {
namespace {

using ::testing::ElementsAreArray;

class step_buffers : public device_fixture {
protected:
    // The names of the buffers in the 28 slots now ("null" for none).
    std::array<std::string, 28> slot_names() const {
        std::array<std::string, 28> names;
        for (int c = 0; c < 28; ++c) names[c] = rec->name_of(initialize::cubie_buffers[c]);
        return names;
    }

    // The buffer in cubie c's slot was made by the contract and holds the
    // cubie's 36 records as they are now.
    void expect_buffer_holds_cubie(int c) const {
        const auto& slot = initialize::cubie_buffers[c];
        ASSERT_TRUE(slot) << "cubie " << c << " has no buffer";
        const d3d::headless::recorded_buffer& b = rec->buffer(rec->id_of(slot));
        EXPECT_EQ(b.length(), 1008u);  // usage 0 and the default pool: the only ones a buffer is made with
        EXPECT_EQ(b.fvf(), 450u);
        ASSERT_EQ(b.bytes().size(), 1008u);
        EXPECT_EQ(std::memcmp(b.bytes().data(), &geometry_data::cube_vertices(0, c), 1008), 0)
            << "cubie " << c << "'s buffer does not hold its records";
    }
};

TEST_F(step_buffers, every_step_remakes_and_fills_the_nine_buffers_of_the_slice) {
    // Factor 0 too: nothing turns, yet the buffers are made again.
    for (int16_t s = 0; s < 9; ++s) {
        for (int16_t sign : {+1, -1, 0}) {
            SCOPED_TRACE(::testing::Message() << "slice " << s << " sign " << sign);
            load_puzzle();
            select(s);
            const std::array<std::string, 28> before = slot_names();
            step(s, sign);
            const std::array<std::string, 28> after = slot_names();

            // Per cubie of the slice, in list order: a new buffer by the
            // contract, the old one released as the slot takes the new, one
            // upload of the whole buffer.
            std::vector<std::string> expected;
            for (int i = 0; i < 9; ++i) {
                const int n = flash_rotate::slice_cubies[i];
                EXPECT_NE(after[n], before[n]) << "cubie " << n << " kept its buffer";
                expected.push_back("CreateVertexBuffer(1008, 0, 450, 0) -> " + after[n]);
                expected.push_back("Release(" + before[n] + ")");
                expected.push_back("Upload(" + after[n] + ", 0, 1008)");
            }
            EXPECT_THAT(rec->log(), ElementsAreArray(expected));

            for (int c = 0; c < 28; ++c) {
                if (in_slice(c)) expect_buffer_holds_cubie(c);
                else EXPECT_EQ(after[c], before[c]) << "cubie " << c << " outside the slice";
            }
            EXPECT_EQ(after[27], "null");
            EXPECT_EQ(rec->live_buffers(), 27u);
        }
    }
}

TEST_F(step_buffers, a_failing_creation_raises_after_the_vertices_are_turned) {
    struct failing {
        int16_t slice;
        unsigned creation;  // which of the step's nine creations fails, from 1
    };
    for (const failing& f : std::vector<failing>{{0, 1}, {3, 4}, {6, 9}, {4, 2}, {8, 7}}) {
        SCOPED_TRACE(::testing::Message() << "slice " << f.slice << ", creation " << f.creation << " fails");
        // The vertices a step that succeeds leaves.
        load_puzzle();
        select(f.slice);
        step(f.slice, 1);
        const vertex_store turned = geometry_data::cube_vertices;

        load_puzzle();
        const std::array<std::string, 28> before = slot_names();
        std::array<std::vector<uint8_t>, 28> old_bytes;
        for (int c = 0; c < 27; ++c) old_bytes[c] = rec->buffer_bytes(rec->id_of(initialize::cubie_buffers[c]));
        rec->fail("CreateVertexBuffer", d3d::D3DERR_OUTOFVIDEOMEMORY, f.creation);
        try {
            step(f.slice, 1);
            ADD_FAILURE() << "no error raised";
        } catch (const support::error& e) {
            EXPECT_EQ(e.number(), d3d::D3DERR_OUTOFVIDEOMEMORY);
        }
        rec->clear_failures();

        for (int c = 0; c < 28; ++c)
            for (int v = 0; v < 37; ++v)
                ASSERT_TRUE(same_bytes(geometry_data::cube_vertices(v, c), turned(v, c)))
                    << "record (" << v << ", " << c << ") is not as a whole step leaves it";

        const std::array<std::string, 28> after = slot_names();
        for (int i = 0; i < 9; ++i) {
            const int n = flash_rotate::slice_cubies[i];
            if (static_cast<unsigned>(i) + 1 < f.creation) {
                EXPECT_NE(after[n], before[n]) << "entry " << i << " should have its new buffer";
                expect_buffer_holds_cubie(n);
            } else {
                EXPECT_EQ(after[n], before[n]) << "entry " << i << " should keep its old buffer";
                EXPECT_EQ(rec->buffer_bytes(rec->id_of(initialize::cubie_buffers[n])), old_bytes[n]);
            }
        }
        EXPECT_EQ(rec->live_buffers(), 27u);
    }
}

}  // namespace
}  // namespace model_test

// The recorder's number text (support/float_text.hpp) is the text
// std::to_chars gives for a float, on every float: the call logs read the
// same as they did before, and on systems whose C++ library has no
// floating-point to_chars (the web build's).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/float_text.hpp"

namespace {

std::string std_text(float value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

float from_bits(uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(FloatText, AwkwardValuesReadAsToCharsWritesThem) {
    using limits = std::numeric_limits<float>;
    const std::vector<float> values{
        0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.2f, 0.3f, 1.5f, 2.5f, 100.0f, 1e6f, 1e7f, 1e10f, 123456790.0f,
        16777216.0f, 16777217.0f, 0.001f, 1e-5f, 1.5e-7f, 3.14159265f, 2.7182817f, 1.0f / 3.0f, 640.0f, 1024.0f,
        1e21f, 1e22f, 9.999999e-5f, 1e-4f, 0.5f, 4503599627370496.0f,
        limits::max(), -limits::max(), limits::min(), limits::denorm_min(), -limits::denorm_min(),
        from_bits(0x00000001), from_bits(0x007FFFFF), from_bits(0x00800000), from_bits(0x7F7FFFFF),
        // Powers of two, where the float below lies nearer than the one above.
        from_bits(0x4B800000), from_bits(0x3F800000), from_bits(0x01000000), from_bits(0x7E800000),
        limits::infinity(), -limits::infinity()};
    for (const float v : values) {
        SCOPED_TRACE(std_text(v));
        EXPECT_EQ(support::float_text(v), std_text(v));
    }
    EXPECT_EQ(support::float_text(limits::quiet_NaN()), std_text(limits::quiet_NaN()));
}

// Every power of two and the floats either side of it: the places where
// the shortest digits are hardest to find.
TEST(FloatText, EveryPowerOfTwoAndItsNeighboursReadAsToCharsWritesThem) {
    int differ = 0;
    for (uint32_t exponent = 0; exponent < 255; ++exponent) {
        const uint32_t power = exponent << 23;
        for (const uint32_t bits : {power, power + 1, power - 1, power + 2}) {
            if (bits >= 0x7F800000) continue;
            const float v = from_bits(bits);
            if (support::float_text(v) != std_text(v) && ++differ <= 10)
                ADD_FAILURE() << std_text(v) << " written as " << support::float_text(v);
        }
    }
    EXPECT_EQ(differ, 0);
}

TEST(FloatText, RandomBitPatternsReadAsToCharsWritesThem) {
    std::mt19937 random(20261219);
    int differ = 0, tried = 0;
    while (tried < 200000) {
        const float v = from_bits(static_cast<uint32_t>(random()));
        if (std::isnan(v)) continue;
        ++tried;
        if (support::float_text(v) != std_text(v) && ++differ <= 10)
            ADD_FAILURE() << std_text(v) << " written as " << support::float_text(v);
    }
    EXPECT_EQ(differ, 0);
}

}  // namespace

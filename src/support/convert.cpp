/*
 * The integer conversions share one path: reject non-finite input, round halves to even, test the
 * range, then cast. A value that does not fit throws the overflow error.
 */
#include "support/convert.hpp"

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "support/error.hpp"

namespace support {
namespace {

[[noreturn]] void raise_overflow(double value, const char* type) {
    throw error(errc::overflow, "Overflow: " + std::to_string(value) + " does not fit " + type);
}

// Round half to even, independent of the current rounding mode.
double round_even(double v) {
    double r = std::nearbyint(v);
    // nearbyint follows the current rounding mode, so under any other mode the result is rebuilt
    // from floor: 2.5 gives 2, 3.5 gives 4.
    if (std::fegetround() != FE_TONEAREST) {
        const double f = std::floor(v);
        const double diff = v - f;
        if (diff < 0.5) r = f;
        else if (diff > 0.5) r = f + 1.0;
        else r = (std::fmod(f, 2.0) == 0.0) ? f : f + 1.0;
    }
    return r;
}

template <typename T>
T to_integer(double value, const char* type) {
    if (!std::isfinite(value)) raise_overflow(value, type);
    const double r = round_even(value);
    // Testing after rounding matters at the edges: for uint8_t, 255.5 becomes 256 and throws,
    // while -0.5 becomes zero and passes.
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        raise_overflow(value, type);
    return static_cast<T>(r);
}

}  // namespace

uint8_t to_uint8(double value) { return to_integer<uint8_t>(value, "an 8-bit unsigned integer"); }
int16_t to_int16(double value) { return to_integer<int16_t>(value, "a 16-bit integer"); }
int32_t to_int32(double value) { return to_integer<int32_t>(value, "a 32-bit integer"); }

float to_float(double value) {
    if (std::isnan(value)) raise_overflow(value, "a 32-bit float");
    const float f = static_cast<float>(value);
    if (std::isinf(f)) raise_overflow(value, "a 32-bit float");
    return f;
}

// Adding as doubles keeps the sum exact, so it cannot wrap before the range check.
int16_t add_int16(int32_t a, int32_t b) { return to_int16(static_cast<double>(a) + b); }

}  // namespace support

// Conversions that round the way the game's arithmetic is defined: to the
// nearest value, halves to even, and an overflow error when the result does
// not fit the target type.
#pragma once

#include <cstdint>

namespace support {

uint8_t to_uint8(double value);   // 0..255
int16_t to_int16(double value);   // -32768..32767
int32_t to_int32(double value);   // signed 32-bit range
float to_float(double value);     // nearest float; overflow when out of float range or not finite

// 16-bit integer arithmetic with the overflow check of the game's counters.
int16_t add_int16(int32_t a, int32_t b);

}  // namespace support

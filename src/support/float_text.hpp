// A float as the shortest decimal text that reads back as the same float,
// in the form std::to_chars(float) gives: plain or with an exponent
// ("1e+10", "1.5e-07"), whichever is shorter, plain on a tie; "inf",
// "-inf", "nan" and "-0" as it writes them. The recording device writes its
// numbers with it, so that a recording reads the same on every system,
// including the web build's C++ library, which has no floating-point
// to_chars.
#pragma once

#include <string>

namespace support {

std::string float_text(float value);

}  // namespace support

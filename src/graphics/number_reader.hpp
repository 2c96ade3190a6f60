// The free-format reader cube.dat is read with: values separated by commas,
// blanks or line breaks in any mix, each value a plain signed decimal number
// with an optional fraction and exponent. Locale-independent and exact: a
// value becomes the float or integer nearest to the decimal it spells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace geometry_data {

// Splits a text into the values it holds. A separator is any run of blanks
// (spaces, tabs) and line breaks with at most one comma in it; a second
// comma without a value before it gives an empty value, which the number
// parsers reject, so a missing value never shifts the ones after it.
class number_reader {
public:
    explicit number_reader(std::string_view text) : text_(text) {}

    struct token {
        std::string_view text;
        int line;  // 1-based line the value starts on
    };

    // The next value; false when only separators are left.
    bool next(token& out);

private:
    void skip_blanks();
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

enum class parse_result {
    ok,
    not_a_number,  // not a plain signed decimal number (or empty)
    out_of_range,  // a number, but too large for the target type
};

// The float nearest to the number; one too small for a float's range
// becomes the nearest (zero or subnormal) float, as the conversion would.
parse_result parse_float(std::string_view text, float& out);

// The number rounded to the nearest integer, halves to even, when that lies
// in the signed 32-bit range.
parse_result parse_int32(std::string_view text, int32_t& out);

// The value as an error message shows it: quoted, clipped, with characters
// that would not print replaced.
std::string quote_token(std::string_view text);

}  // namespace geometry_data

// The free-format reader cube.dat is read with: values separated by commas,
// blanks or line breaks in any mix, each value a plain signed decimal number
// with an optional fraction and exponent. Locale-independent and exact: a
// value becomes the float or integer nearest to the decimal it spells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace geometry_data {

// Splits a text into the values it holds. A separator is any run of blanks
// (spaces, tabs) and line breaks with at most one comma in it; a second
// comma without a value before it gives an empty value, which the number
// parsers reject, so a missing value never shifts the ones after it.
//
// The text is either all in memory or read a block at a time from a
// source, only as far as the values taken need: a file far longer than its
// values costs no more than its first blocks. One value is kept whole only
// up to longest_value characters; a longer one comes back cut off there,
// too long to be a number, and the next value starts after the rest of it.
class number_reader {
public:
    // Fills `into` with up to `room` bytes of the text and answers how many
    // it gave; 0 at the end of the text. May raise.
    using block_source = std::function<std::size_t(char* into, std::size_t room)>;

    static constexpr std::size_t longest_value = 1024;

    explicit number_reader(std::string_view text) : text_(text) {}
    explicit number_reader(block_source source) : source_(std::move(source)), block_(block_bytes) {}

    struct token {
        std::string_view text;  // valid until the next call
        int line;               // 1-based line the value starts on
    };

    // The next value; false when only separators are left.
    bool next(token& out);

private:
    static constexpr std::size_t block_bytes = 64 * 1024;

    // False at the end of the text; reads the next block when this one is
    // used up.
    bool more();
    void skip_blanks();

    std::string_view text_;
    std::size_t at_ = 0;
    block_source source_;
    std::vector<char> block_;
    std::string value_;
    bool after_value_ = false;  // a value was taken: its separator comes next
    bool cut_off_ = false;      // the last value was longer than longest_value
    int line_ = 1;
};

enum class parse_result {
    ok,
    not_a_number,  // not a plain signed decimal number (or empty, or longer than longest_value)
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

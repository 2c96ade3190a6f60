#include "graphics/number_reader.hpp"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "support/convert.hpp"
#include "support/error.hpp"

namespace geometry_data {
namespace {

bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// [+-] (digits [. digits] | . digits) [(e|E) [+-] digits]
bool is_plain_decimal(std::string_view s) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && is_digit(s[i])) ++i;
        return i - from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == s.size();
}

// For a plain decimal number no floating type holds: whether that is because
// it lies so close to zero that it rounds to zero (rather than being too
// large). Its size is below 10^order, order being the place of its first
// non-zero digit (1 for units, 0 for tenths, ...) plus its exponent.
bool rounds_to_zero(std::string_view s) {
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    int64_t digits = 0;         // of the mantissa, the point left out
    int64_t before_point = -1;  // digits before the point, once met
    int64_t first = -1;         // index of the first non-zero digit
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        if (s[i] == '.') {
            before_point = digits;
            continue;
        }
        if (first < 0 && s[i] != '0') first = digits;
        ++digits;
    }
    if (first < 0) return true;
    if (before_point < 0) before_point = digits;
    int64_t exponent = 0;
    bool negative = false;
    if (i < s.size()) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        for (; i < s.size(); ++i) exponent = std::min<int64_t>(exponent * 10 + (s[i] - '0'), int64_t{1} << 40);
    }
    return before_point - first + (negative ? -exponent : exponent) < 0;
}

// from_chars takes no leading '+'.
std::string_view without_plus(std::string_view s) { return (!s.empty() && s[0] == '+') ? s.substr(1) : s; }

bool has_nonzero_digit(std::string_view s) {
    for (const char ch : s) {
        if (ch == 'e' || ch == 'E') return false;
        if (ch >= '1' && ch <= '9') return true;
    }
    return false;
}

// The nearest value of the type, as std::from_chars reads it (fast_float
// reads the same on every compiler and C++ library): out of range when
// the number is too large for the type, or so small that it reads as zero.
template <typename T>
std::errc convert(std::string_view s, T& out) {
    T value{};
    const auto r = fast_float::from_chars(s.data(), s.data() + s.size(), value);
    if (r.ec != std::errc{}) return r.ec;
    if (std::isinf(value) || (value == 0 && has_nonzero_digit(s))) return std::errc::result_out_of_range;
    out = value;
    return std::errc{};
}

}  // namespace

bool number_reader::more() {
    if (at_ < text_.size()) return true;
    if (!source_) return false;
    const std::size_t got = source_(block_.data(), block_.size());
    text_ = std::string_view(block_.data(), got);
    at_ = 0;
    return got != 0;
}

void number_reader::skip_blanks() {
    while (more() && is_blank(text_[at_])) {
        if (text_[at_] == '\n') ++line_;
        ++at_;
    }
}

bool number_reader::next(token& out) {
    if (cut_off_) {
        while (more() && !is_blank(text_[at_]) && text_[at_] != ',') ++at_;
        cut_off_ = false;
    }
    // The separator after the last value: blanks, at most one comma; then
    // the blanks before this one.
    if (after_value_) {
        skip_blanks();
        if (more() && text_[at_] == ',') ++at_;
    }
    skip_blanks();
    if (!more()) return false;
    out.line = line_;
    value_.clear();
    while (more() && !is_blank(text_[at_]) && text_[at_] != ',') {
        if (value_.size() > longest_value) {
            cut_off_ = true;
            break;
        }
        value_ += text_[at_++];
    }
    out.text = value_;
    after_value_ = true;
    return true;
}

parse_result parse_float(std::string_view text, float& out) {
    if (text.size() > number_reader::longest_value || !is_plain_decimal(text)) return parse_result::not_a_number;
    const std::string_view s = without_plus(text);
    if (convert(s, out) == std::errc{}) return parse_result::ok;
    // Out of the float's range: too large, or so small it rounds to zero
    // (keeping its sign), as storing it would.
    if (rounds_to_zero(s)) {
        out = s[0] == '-' ? -0.0f : 0.0f;
        return parse_result::ok;
    }
    return parse_result::out_of_range;
}

parse_result parse_int32(std::string_view text, int32_t& out) {
    if (text.size() > number_reader::longest_value || !is_plain_decimal(text)) return parse_result::not_a_number;
    double value = 0;
    if (convert(without_plus(text), value) != std::errc{}) {
        // Too large for a double, or so small it rounds to 0.
        if (!rounds_to_zero(text)) return parse_result::out_of_range;
        out = 0;
        return parse_result::ok;
    }
    try {
        out = support::to_int32(value);
    } catch (const support::error&) {
        return parse_result::out_of_range;
    }
    return parse_result::ok;
}

std::string quote_token(std::string_view text) {
    constexpr std::size_t longest = 24;
    std::string shown = "\"";
    for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        shown += (ch >= 0x20 && ch < 0x7F) ? static_cast<char>(ch) : '?';
    }
    if (text.size() > longest) shown += "...";
    return shown + "\"";
}

}  // namespace geometry_data

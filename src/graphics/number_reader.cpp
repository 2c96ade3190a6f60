#include "graphics/number_reader.hpp"

#include <charconv>
#include <cmath>
#include <limits>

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

// from_chars takes no leading '+'.
std::string_view without_plus(std::string_view s) { return (!s.empty() && s[0] == '+') ? s.substr(1) : s; }

template <typename T>
std::errc convert(std::string_view s, T& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec;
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
    // Out of the float's range: too large, or so small it rounds to the
    // float's smallest steps.
    long double wide = 0;
    if (convert(s, wide) == std::errc{} && std::fabs(wide) <= std::numeric_limits<float>::max()) {
        out = static_cast<float>(wide);
        return parse_result::ok;
    }
    return parse_result::out_of_range;
}

parse_result parse_int32(std::string_view text, int32_t& out) {
    if (text.size() > number_reader::longest_value || !is_plain_decimal(text)) return parse_result::not_a_number;
    double value = 0;
    if (convert(without_plus(text), value) != std::errc{}) {
        // Only a number too small for a double gets here short of
        // overflowing it; it rounds to 0.
        long double wide = 0;
        if (convert(without_plus(text), wide) == std::errc{} && std::fabs(wide) < 1) {
            out = 0;
            return parse_result::ok;
        }
        return parse_result::out_of_range;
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

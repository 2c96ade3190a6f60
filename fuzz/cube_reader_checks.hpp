// The checks the cube file reader's fuzzer makes of one input, shared with
// the test that runs every seed and every input that ever failed: the
// number reader splitting any bytes into values (the same whether it has
// the text in memory or reads it in blocks), the two number parsers against
// the C library's own conversions, and the reading of the 3,888 values into
// the cubie records, whose every failure must be the game's error naming
// the file.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/geometry_data.hpp"
#include "graphics/number_reader.hpp"
#include "platform/headless/headless_windowing.hpp"
#include "support/error.hpp"

namespace fuzz_checks {
namespace cube_reader {

using geometry_data::number_reader;
using geometry_data::parse_result;

struct finding {
    std::string what;
};

[[noreturn]] inline void found(const char* what, std::string_view value) {
    throw finding{std::string(what) + ": " + geometry_data::quote_token(value)};
}

inline bool is_separator(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == ','; }

// The characters a plain decimal number is written with.
inline bool only_decimal_characters(std::string_view s) {
    for (const char ch : s)
        if (!((ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.' || ch == 'e' || ch == 'E'))
            return false;
    return true;
}

// Whether the C library reads the whole of s as a number. Over the
// characters of a plain decimal, it accepts exactly the plain decimals.
inline bool c_library_reads_all_of(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    (void)std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

inline void check_float(const std::string& s, bool number) {
    float got = 0;
    const parse_result r = geometry_data::parse_float(s, got);
    if (!number) {
        if (r != parse_result::not_a_number) found("parse_float took what is no number", s);
        return;
    }
    const float want = std::strtof(s.c_str(), nullptr);
    if (std::isinf(want)) {
        if (r != parse_result::out_of_range) found("parse_float took a number beyond the float range", s);
        return;
    }
    if (r != parse_result::ok) found("parse_float refused a number within the float range", s);
    if (std::memcmp(&got, &want, sizeof got) != 0) found("parse_float is not the nearest float", s);
}

inline void check_int32(const std::string& s, bool number) {
    int32_t got = 0;
    const parse_result r = geometry_data::parse_int32(s, got);
    if (!number) {
        if (r != parse_result::not_a_number) found("parse_int32 took what is no number", s);
        return;
    }
    // The number as the nearest double, then to the nearest integer,
    // halves to even.
    const double rounded = std::nearbyint(std::strtod(s.c_str(), nullptr));
    const bool fits = rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max();
    if (!fits) {
        if (r != parse_result::out_of_range) found("parse_int32 took a number outside the 32-bit range", s);
        return;
    }
    if (r != parse_result::ok) found("parse_int32 refused a number within the 32-bit range", s);
    if (got != static_cast<int32_t>(rounded)) found("parse_int32 is not the nearest integer", s);
}

struct value {
    std::string text;
    int line;
    bool operator==(const value&) const = default;
};

inline std::vector<value> all_values(number_reader& reader) {
    std::vector<value> values;
    number_reader::token t{};
    while (reader.next(t)) values.push_back({std::string(t.text), t.line});
    return values;
}

// A source handing out the input `block` bytes at a time.
inline number_reader::block_source blocks_of(const uint8_t* data, size_t size, size_t block) {
    return [=, at = size_t{0}](char* into, std::size_t room) mutable {
        const std::size_t n = std::min({block, room, size - at});
        std::memcpy(into, data + at, n);
        at += n;
        return n;
    };
}

// A window that delivers nothing, for the reader's event pumps; installed
// for the rest of the process.
inline void install_quiet_host() {
    if (platform::has_host()) return;
    static platform::headless_windowing quiet;
    quiet.set_empty_pump_limit(std::numeric_limits<int64_t>::max());
    platform::set_host(&quiet);
}

inline void check(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    number_reader whole(text);
    const std::vector<value> values = all_values(whole);
    int lines = 1;
    for (const char ch : text) lines += ch == '\n';
    for (const value& v : values) {
        if (v.text.size() > number_reader::longest_value + 1) found("value kept longer than allowed", v.text);
        for (const char ch : v.text)
            if (is_separator(ch)) found("separator inside a value", v.text);
        if (v.line < 1 || v.line > lines) found("value on a line the text does not have", v.text);
        const bool number = v.text.size() <= number_reader::longest_value && only_decimal_characters(v.text) &&
                            c_library_reads_all_of(v.text);
        check_float(v.text, number);
        check_int32(v.text, number);
    }

    // Read in blocks of a size the input picks, the text splits the same.
    number_reader pieces(blocks_of(data, size, 1 + size % 61));
    if (all_values(pieces) != values) found("reading in blocks splits the text otherwise", text);

    install_quiet_host();
    try {
        geometry_data::read_cube_vertices("fuzz.dat", blocks_of(data, size, size + 1));
        if (values.size() < 3888) found("a cube file of fewer than 3,888 values was read", text);
    } catch (const support::error& e) {
        if (e.text().rfind("fuzz.dat: ", 0) != 0) found("an error that does not name the file", e.text());
    }
}

// What is wrong with the reader on this input; empty when nothing is.
inline std::string finding_for(const uint8_t* data, size_t size) {
    try {
        check(data, size);
    } catch (const finding& f) {
        return f.what;
    }
    return {};
}

}  // namespace cube_reader
}  // namespace fuzz_checks

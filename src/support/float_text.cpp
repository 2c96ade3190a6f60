#include "support/float_text.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace support {
namespace {

// A value's digits in scientific form: d.ddd times 10^exponent, the digits
// without the point.
struct decimal {
    std::string digits;
    int exponent = 0;
};

// The value rounded to `count` significant digits (printf rounds exactly,
// to nearest).
decimal rounded(float value, int count) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
    decimal d;
    const char* at = text;
    for (; *at && *at != 'e'; ++at)
        if (*at >= '0' && *at <= '9') d.digits += *at;
    d.exponent = std::atoi(at + 1);
    return d;
}

std::string scientific(const decimal& d) {
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    const int e = d.exponent < 0 ? -d.exponent : d.exponent;
    return text + (d.exponent < 0 ? "e-" : "e+") + (e < 10 ? "0" : "") + std::to_string(e);
}

// Plain, with as few characters as the shortest digits need. A whole number
// takes as many as it has digits whatever they are, and of those texts
// to_chars writes the nearest: its exact digits.
std::string plain(const decimal& d, float value) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    if (d.exponent >= count - 1) {
        char text[48];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    return d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
}

bool reads_back(const decimal& d, float value) { return std::strtof(scientific(d).c_str(), nullptr) == value; }

// The same count of digits with the last one a step up or down (none when
// that leaves the count's range).
bool stepped(const decimal& d, int step, decimal& out) {
    out = d;
    int i = static_cast<int>(out.digits.size()) - 1;
    if (step > 0) {
        for (; i >= 0 && out.digits[static_cast<std::size_t>(i)] == '9'; --i) out.digits[static_cast<std::size_t>(i)] = '0';
        if (i < 0) return false;
        ++out.digits[static_cast<std::size_t>(i)];
    } else {
        for (; i >= 0 && out.digits[static_cast<std::size_t>(i)] == '0'; --i) out.digits[static_cast<std::size_t>(i)] = '9';
        if (i < 0 || (i == 0 && out.digits[0] == '1')) return false;
        --out.digits[static_cast<std::size_t>(i)];
    }
    return true;
}

// The k-digit decimal nearest the value that reads back as it, if any: the
// rounded one, or where the float's neighbours lie closer on one side (at a
// power of two), the step past it on the other.
bool nearest_reading_back(float value, int count, decimal& out) {
    out = rounded(value, count);
    if (reads_back(out, value)) return true;
    const decimal d = out;
    for (const int step : {1, -1})
        if (stepped(d, step, out) && reads_back(out, value)) return true;
    return false;
}

// The fewest significant digits that read back as the value, nearest to it
// of those. A count that has such digits has them with one digit more too,
// so the count is found by halving; nine always read back.
decimal shortest(float value) {
    int low = 1, high = 9;
    decimal best;
    nearest_reading_back(value, high, best);
    while (low < high) {
        const int middle = (low + high) / 2;
        decimal found;
        if (nearest_reading_back(value, middle, found)) {
            high = middle;
            best = found;
        } else {
            low = middle + 1;
        }
    }
    return best;
}

}  // namespace

std::string float_text(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const decimal d = shortest(std::fabs(value));
    const std::string p = plain(d, std::fabs(value)), s = scientific(d);
    return sign + (s.size() < p.size() ? s : p);
}

}  // namespace support

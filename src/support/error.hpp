// The game's one error type: a number and a text, raised by any failing step
// and caught only where a procedure has an error path (device set-up, scene
// loading) or by the windowing layer's unhandled-error report.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace support {

// Error numbers the game raises. The graphics layer raises its own result
// codes (negative, see d3d8.hpp) through the same type.
namespace errc {
inline constexpr int32_t overflow = 6;
inline constexpr int32_t subscript_out_of_range = 9;
inline constexpr int32_t division_by_zero = 11;
inline constexpr int32_t type_mismatch = 13;
inline constexpr int32_t invalid_argument = 5;
inline constexpr int32_t file_not_found = 53;
inline constexpr int32_t input_past_end = 62;
inline constexpr int32_t bad_file = 52;
}  // namespace errc

class error : public std::runtime_error {
public:
    error(int32_t number, const std::string& text) : std::runtime_error(text), number_(number) {}
    int32_t number() const noexcept { return number_; }
    std::string text() const { return what(); }

private:
    int32_t number_;
};

// "<number>: <text>", the form the error report and the diagnostics use.
std::string describe(const error& e);

}  // namespace support

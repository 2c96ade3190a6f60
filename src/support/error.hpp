// The game's one error type: a number and a text, raised by any failing step
// and caught only where a procedure has an error path (device set-up, scene
// loading) or by the windowing layer's unhandled-error report.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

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

// What kind of failure an error is, in the terms the player is told about
// it: a file of the game's that is missing, one that is there but the
// system will not open (its permissions, a link loop, a named pipe), one
// that opened but is damaged or unreadable, a whole folder of the game's
// that is missing, no 3D device on this computer, or anything else. The
// step that raises the error knows which; the failure box's words follow
// it, so rewording an error's text never changes what the player reads.
enum class failure_kind { other, missing_file, damaged_file, no_device, missing_folder, unopenable_file };

// Each kind's name ("missing-file", "damaged-file", "no-device",
// "missing-folder", "unopenable-file", "other"), as diagnostics and the
// test programs that are told a kind write it.
const char* failure_kind_name(failure_kind kind);
// The kind of that name; false for a name that is none.
bool failure_kind_named(std::string_view name, failure_kind& kind);

struct failure {
    failure_kind kind = failure_kind::other;
    std::string file{};  // for the file kinds: the file's path as the game named it; the folder's for a folder
};

class error : public std::runtime_error {
public:
    error(int32_t number, const std::string& text, failure what_failed = {})
        : std::runtime_error(text), number_(number), failure_(std::move(what_failed)) {}
    int32_t number() const noexcept { return number_; }
    std::string text() const { return what(); }
    const struct failure& failure() const noexcept { return failure_; }

private:
    int32_t number_;
    struct failure failure_;
};

// "<number>: <text>", the form the error report and the diagnostics use.
std::string describe(const error& e);

}  // namespace support

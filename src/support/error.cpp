/*
 * Turns failure kinds into their names and back, the reverse lookup comparing against the forward
 * one so that the spellings stand in one place, and puts an error into one line of text.
 */
#include "support/error.hpp"

#include <string>
#include <string_view>

namespace support {

namespace {

// The reverse lookup walks this list, so a kind left out of it is never found by name.
constexpr failure_kind kinds[] = {failure_kind::other, failure_kind::missing_file, failure_kind::damaged_file,
                                  failure_kind::no_device, failure_kind::missing_folder,
                                  failure_kind::unopenable_file};

}  // namespace

const char* failure_kind_name(failure_kind kind) {
    switch (kind) {
        case failure_kind::missing_file: return "missing-file";
        case failure_kind::damaged_file: return "damaged-file";
        case failure_kind::no_device: return "no-device";
        case failure_kind::missing_folder: return "missing-folder";
        case failure_kind::unopenable_file: return "unopenable-file";
        case failure_kind::other: break;
    }
    return "other";
}

// On false, `kind` keeps the caller's value; "other" is itself a name and answers true.
bool failure_kind_named(std::string_view name, failure_kind& kind) {
    for (const failure_kind k : kinds) {
        if (name == failure_kind_name(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

// Number 53 with text "x" gives "error 53: x".
std::string describe(const error& e) {
    return "error " + std::to_string(e.number()) + ": " + e.text();
}

}  // namespace support

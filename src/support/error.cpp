/*
 * Joins an error's number and text, as in "error 6: Overflow".
 */
#include "support/error.hpp"

namespace support {

std::string describe(const error& e) {
    return "error " + std::to_string(e.number()) + ": " + e.text();
}

}  // namespace support

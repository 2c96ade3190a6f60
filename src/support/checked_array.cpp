/*
 * Reports a failed index test as a thrown error.
 */
#include "support/checked_array.hpp"

namespace support {

void raise_subscript(long long index, std::size_t size) {
    // The size is made signed before the subtraction, so 0 gives -1.
    throw error(errc::subscript_out_of_range,
                "Subscript out of range: index " + std::to_string(index) + " outside 0.." +
                    std::to_string(static_cast<long long>(size) - 1));
}

}  // namespace support

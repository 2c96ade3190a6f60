#include <cstddef>

#include "support/fresh_pages.hpp"

namespace support {

// Windows has no call that commits and maps a heap range ahead of use: the
// pages come as they are touched.
void populate_pages(void*, std::size_t) {}

}  // namespace support

// Fresh memory comes a page at a time as it is first touched, each page a
// trip into the system. For a big buffer about to be filled, the pages can
// be asked for in one call first where the system offers that; elsewhere
// they come as before.
#pragma once

#include <cstddef>

namespace support {

void populate_pages(void* start, std::size_t bytes);

}  // namespace support

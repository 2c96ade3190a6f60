#include "platform/sdl/process_start.hpp"

namespace platform {

// The page's runtime has no descriptors left closed and no child processes.
void start_process() {}

}  // namespace platform

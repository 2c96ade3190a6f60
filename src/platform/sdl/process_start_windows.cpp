#include "platform/sdl/process_start.hpp"

namespace platform {

// A Windows program's standard handles and child processes need nothing
// set up.
void start_process() {}

}  // namespace platform

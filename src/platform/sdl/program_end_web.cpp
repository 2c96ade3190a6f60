#include "platform/sdl/program_end.hpp"

#include <emscripten.h>

namespace platform::sdl {

// The runtime ends with the status, and the page's Module.onExit hears it.
int end_program(int status) {
    emscripten_force_exit(status);
    return status;
}

}  // namespace platform::sdl

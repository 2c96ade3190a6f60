/*
 * Hands the status back unchanged: the program ends when main returns.
 */
#include "platform/sdl/program_end.hpp"

namespace platform::sdl {

int end_program(int status) { return status; }

}  // namespace platform::sdl

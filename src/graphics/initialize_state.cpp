// Storage of the device set-up module's state: built before main, never
// destroyed (support::lasting), reset by assigning a fresh one.
#include "graphics/initialize.hpp"
#include "support/lasting.hpp"

namespace initialize {

support::lasting<module_state> state;

void reset_module_state() { state.value = {}; }

}  // namespace initialize

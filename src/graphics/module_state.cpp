// Storage of the graphics modules' state: built before main, never
// destroyed (support::lasting), reset by assigning a fresh one.
#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "support/lasting.hpp"

namespace geometry_data {

support::lasting<module_state> state;

void reset_module_state() { state.value = {}; }

}  // namespace geometry_data

namespace initialize {

support::lasting<module_state> state;

void reset_module_state() { state.value = {}; }

}  // namespace initialize

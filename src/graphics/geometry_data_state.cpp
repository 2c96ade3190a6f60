// Storage of the geometry module's state: built before main, never
// destroyed (support::lasting), reset by assigning a fresh one.
#include "graphics/geometry_data.hpp"
#include "support/lasting.hpp"

namespace geometry_data {

support::lasting<module_state> state;

void reset_module_state() { state.value = {}; }

}  // namespace geometry_data

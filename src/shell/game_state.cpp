/*
 * Calls each listed module's own reset in a fixed order; the unqualified last call is the one for
 * the window's fields in this namespace.
 */
#include "shell/game_state.hpp"

#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "input/camera.hpp"
#include "input/mouse.hpp"
#include "model/flash_rotate.hpp"
#include "shell/zarvo.hpp"

namespace Zarvo {

void reset_game_state() {
    initialize::reset_module_state();
    geometry_data::reset_module_state();
    flash_rotate::reset_module_state();
    mouse::reset_module_state();
    camera::reset_module_state();
    reset_module_state();
}

}  // namespace Zarvo

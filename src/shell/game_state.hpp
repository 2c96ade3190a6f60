// The whole game's state at once. Each module keeps its mutable state in
// one value-initialised struct (module_state, in the module's header) and
// resets it by assigning a fresh one; this is the one list of them all.
#pragma once

namespace Zarvo {

// Resets every module as at process start: the graphics objects first (the
// buffers and textures, then the device and the objects above it, while
// the back end they came from is still installed), then the geometry, the
// cube model, the mouse, the camera and the window's own fields.
void reset_game_state();

}  // namespace Zarvo
